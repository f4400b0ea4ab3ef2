// What each camera of a frame draws, decided once for both renderers: the enabled cameras in
// render order, and for each the static batches and draw items inside its view volume and
// culling mask (opaque ones grouped by material, transparent ones far to near) and its lines.
#pragma once

#include <vector>

#include "engine/render/frustum.h"
#include "engine/render/mesh_tracker.h"
#include "engine/render/render_frame.h"
#include "engine/render/static_batcher.h"

namespace korvel {

struct CameraPass {
    int camera = -1;  // index into RenderFrame::cameras
    CameraView view;
    Matrix4 viewProjection;
    std::vector<int> opaqueBatches;       // indices into StaticBatcher::batches()
    std::vector<int> transparentBatches;
    std::vector<int> opaqueItems;         // indices into RenderFrame::items (dynamic only)
    std::vector<int> transparentItems;    // far to near
    std::vector<int> lines;               // indices into RenderFrame::lines, non-empty ones
};

// Enabled cameras sorted by depth; equal depths keep list order.
std::vector<int> CameraOrder(const RenderFrame& frame);

// Plans one camera; adds its draws, triangles, drawn and culled items to `stats`. Dynamic
// items whose mesh is absent or not drawable (see MeshTracker) are skipped.
CameraPass PlanCamera(const RenderFrame& frame, int camera, const StaticBatcher& batcher,
                      const MeshTracker& meshes, RenderStats& stats);

}  // namespace korvel
