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
    std::vector<int> opaqueBatches;  // indices into StaticBatcher::batches()
    std::vector<int> transparentBatches;
    std::vector<int> opaqueItems;       // indices into RenderFrame::items (dynamic only)
    std::vector<int> transparentItems;  // far to near
    std::vector<int> lines;             // indices into RenderFrame::lines, non-empty ones
    // The lights the pass adds up (indices into RenderFrame::lights): the enabled directional
    // ones (at most 4, the sun first), then the point lights nearest the camera first, at most
    // min(frame.maxPointLights, 8).
    std::vector<int> directionalLights, pointLights;
    bool sky = false;  // the sky is drawn behind this pass
};

// The shadow map of a frame: the sun's view fitted round the part of the main camera's view
// that gets shadows, and the opaque things inside it.
struct ShadowPass {
    bool active = false;
    int light = -1;               // index into RenderFrame::lights
    Matrix4 lightViewProjection;  // world to the map's clip space
    float texelWorld = 0;         // metres one texel of the map covers
    std::vector<int> batches;     // indices into StaticBatcher::batches()
    std::vector<int> items;       // indices into RenderFrame::items
};

// Enabled cameras sorted by depth; equal depths keep list order.
std::vector<int> CameraOrder(const RenderFrame& frame);

// Plans one camera; adds its draws, triangles, drawn and culled items to `stats`. Dynamic
// items whose mesh is absent or not drawable (see MeshTracker) are skipped.
// Plans the frame's shadow map round `camera` (the first colour-clearing camera in render
// order is the one to pass); inactive when shadows are off or no directional light is on.
ShadowPass PlanShadow(const RenderFrame& frame, int camera, const StaticBatcher& batcher,
                      const MeshTracker& meshes, RenderStats& stats);
// The camera the shadow map is fitted to: the first in render order that clears to a colour,
// else the first; -1 without cameras.
int ShadowCamera(const RenderFrame& frame, const std::vector<int>& order);

CameraPass PlanCamera(const RenderFrame& frame, int camera, const StaticBatcher& batcher,
                      const MeshTracker& meshes, RenderStats& stats);

}  // namespace korvel
