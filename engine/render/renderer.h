// The renderer service: draws a RenderFrame. Two backends answer it: OpenGL 3.3 core
// (gl_renderer.h) and headless (headless_renderer.h: no GPU, keeps the state for tests).
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/render/image.h"
#include "engine/render/render_frame.h"

namespace korvel {

class Renderer {
  public:
    virtual ~Renderer() = default;

    // Draws the frame's cameras (in render order) and their lines.
    virtual void Render(const RenderFrame& frame) = 0;
    // The screen as it stands now (after Render and the GUI pass, before the buffers are
    // swapped), rows top to bottom.
    virtual Image Capture() = 0;
    virtual const RenderStats& lastStats() const = 0;
    virtual std::uint64_t framesRendered() const = 0;
    // Drops what the renderer holds for a mesh or texture about to be destroyed.
    virtual void ForgetMesh(const Mesh* mesh) = 0;
    virtual void ForgetTexture(const Texture* texture) = 0;
};

}  // namespace korvel
