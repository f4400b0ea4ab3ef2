// The renderer without a GPU: plans every frame exactly as the OpenGL backend does (culling,
// batching, uploads once per mesh version), counts what would be drawn and keeps the last
// frame for tests to inspect. Capture gives the cameras' cleared viewports, nothing more.
#pragma once

#include <optional>
#include <unordered_map>

#include "engine/render/mesh_tracker.h"
#include "engine/render/render_plan.h"
#include "engine/render/renderer.h"
#include "engine/render/static_batcher.h"

namespace korvel {

class HeadlessRenderer final : public Renderer {
  public:
    void Render(const RenderFrame& frame) override;
    Image Capture() override;
    const RenderStats& lastStats() const override { return stats_; }
    std::uint64_t framesRendered() const override { return frames_; }
    void ForgetMesh(const Mesh* mesh) override;
    void ForgetTexture(const Texture* texture) override { textures_.erase(texture); }

    // The last frame rendered (empty before the first) and its camera passes.
    const std::optional<RenderFrame>& lastFrame() const { return lastFrame_; }
    const std::vector<CameraPass>& lastPasses() const { return passes_; }
    const ShadowPass& lastShadow() const { return shadow_; }
    const StaticBatcher& batcher() const { return batcher_; }
    int totalMeshUploads() const { return totalMeshUploads_; }

  private:
    MeshTracker meshes_;
    StaticBatcher batcher_;
    std::unordered_map<const Texture*, std::uint32_t> textures_;
    RenderStats stats_;
    std::uint64_t frames_ = 0;
    int totalMeshUploads_ = 0;
    std::uint64_t uploadedRevision_ = 0;  // newest static batch taken in
    std::optional<RenderFrame> lastFrame_;
    std::vector<CameraPass> passes_;
    ShadowPass shadow_;
};

}  // namespace korvel
