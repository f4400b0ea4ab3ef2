// A texture the renderers draw with: an image plus a version the backends compare to upload
// each change once. Owned by whoever made it (resources, HUD sprites, tools); the renderer
// holds only a pointer, so the owner calls Renderer::ForgetTexture before destroying it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/image.h"

namespace korvel {

struct Texture {
    std::string name;
    Image image;         // rows top to bottom; texture coordinate (0, 0) is the bottom left
    bool smooth = true;  // linear filtering; false for crisp pixel art
    // Some texel is not fully opaque: what it textures draws blended (sprite cut-outs), so
    // clear texels leave no mark. Set by whoever fills the image (see MarkTransparency).
    bool hasTransparency = false;
    std::uint32_t version = 0;

    void MarkChanged() { ++version; }
    // Sets hasTransparency from the image.
    void MarkTransparency() {
        hasTransparency = false;
        for (std::size_t i = 3; i < image.rgba.size(); i += 4)
            if (image.rgba[i] < 255) {
                hasTransparency = true;
                return;
            }
    }
};

}  // namespace korvel
