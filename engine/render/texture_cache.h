// Textures for sprite resources (sprite widgets, sprite renderers, material textures): each
// sprite's image is read once on first use and kept while the sprite lives. A sprite whose
// image cannot be read is reported once and drawn untextured. A sprite without a size takes
// the size of its image. Owned by the render system; main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/texture.h"
#include "engine/resources/basic_assets.h"

namespace korvel {

class TextureCache {
  public:
    TextureCache() = default;
    ~TextureCache() { Clear(); }
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of a sprite, null for a null sprite or an unreadable image.
    const Texture* ForSprite(Sprite* sprite);
    // The texture a material names (a sprite resource path), null when it names none.
    const Texture* ForMaterial(const Material& material);
    // Drops the textures of sprites that no longer exist and retires them (retired_resources.h).
    void DropDeadSprites();
    // Drops and retires every texture.
    void Clear();
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        Handle sprite;
        std::unique_ptr<Texture> texture;  // null when the image could not be read
    };
    std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace korvel
