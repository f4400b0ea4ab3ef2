/*
 * Each Render call regroups the static batches, notes which meshes and textures would need
 * uploading, then plans the shadow pass and the passes for the cameras in CameraOrder, counting
 * into stats_ on the way. The tracker, batcher and texture map live on between frames, so an
 * unchanged resource is not counted again. Capture works from the stored frame and passes, so it
 * reflects the latest Render.
 */
#include "engine/render/headless_renderer.h"

#include <algorithm>
#include <cmath>

namespace korvel {

void HeadlessRenderer::Render(const RenderFrame& frame) {
    ++frames_;
    stats_ = {};
    if (batcher_.Update(frame)) {
        // Batches built anew are uploaded; those that survived the regroup keep theirs.
        std::uint64_t newest = uploadedRevision_;
        // Each batch is compared with the old mark, which moves only after the loop: with a mark
        // of 5, revisions 7 and 6 both count, whereas raising it at 7 would miss 6.
        for (const StaticBatch& b : batcher_.batches()) {
            if (b.revision > uploadedRevision_) ++stats_.meshUploads;
            newest = std::max(newest, b.revision);
        }
        uploadedRevision_ = newest;
    }
    stats_.staticBatches = static_cast<int>(batcher_.batches().size());
    auto touchTexture = [&](const Texture* t) {
        if (!t) return;
        // An existing entry keeps its stored version here, so the comparison below still sees the
        // one last counted.
        auto [it, added] = textures_.try_emplace(t, t->version);
        if (added || it->second != t->version) {
            it->second = t->version;
            ++stats_.textureUploads;
        }
    };
    for (const DrawItem& item : frame.items) {
        touchTexture(item.material.texture);
        // Static geometry was counted through the batches above; only its texture matters here.
        if (item.isStatic) continue;
        if (meshes_.Touch(item.mesh, frames_)) ++stats_.meshUploads;
    }
    passes_.clear();
    const std::vector<int> order = CameraOrder(frame);
    shadow_ = PlanShadow(frame, ShadowCamera(frame, order), batcher_, meshes_, stats_);
    for (int camera : order)
        passes_.push_back(PlanCamera(frame, camera, batcher_, meshes_, stats_));
    totalMeshUploads_ += stats_.meshUploads;
    lastFrame_ = frame;
}

Image HeadlessRenderer::Capture() {
    if (!lastFrame_) return {};
    const RenderFrame& f = *lastFrame_;
    Image img =
        Image::Filled(std::max(1, f.screenWidth), std::max(1, f.screenHeight), Color::Black());
    for (const CameraPass& pass : passes_) {
        const CameraDesc& c = f.cameras[pass.camera];
        if (c.clear != ClearMode::Color) continue;
        const Rect& r = pass.view.pixelRect;  // origin bottom left; image rows top down
        int x0 = static_cast<int>(std::lround(r.x)), x1 = static_cast<int>(std::lround(r.xMax()));
        int y0 = static_cast<int>(std::lround(r.y)), y1 = static_cast<int>(std::lround(r.yMax()));
        // Rows are flipped: at height 100, y = 0 writes row 99. Set ignores pixels outside the
        // image, which clips viewports that reach past the screen.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) img.Set(x, img.height - 1 - y, c.clearColor);
    }
    return img;
}

void HeadlessRenderer::ForgetMesh(const Mesh* mesh) {
    meshes_.Forget(mesh);
    batcher_.Forget(mesh);
}

}  // namespace korvel
