// Immediate-mode line drawing in world space with a material (its colour, unlit, unfogged).
// Called in AfterCameraRender, the lines show through that camera only; called anywhere else
// in a frame (EveryFrame, AfterUpdate), through every camera of that frame. Lines last one
// frame. Main thread only.
#pragma once

#include <span>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/render/render_frame.h"
#include "engine/resources/basic_assets.h"

namespace korvel {

// Segments are points in pairs; an odd last point is left out. A null material draws white.
void DrawLines(const Material* material, std::span<const Vector3> segments, bool depthTest = true);
void DrawLine(Vector3 from, Vector3 to, const Material* material, bool depthTest = true);

// ---- used by the render system ----
// The camera (index into the frame's cameras) that lines drawn from now on belong to; -1 for
// every camera.
void SetLineCamera(int camera);
// The lines drawn since the last call.
std::vector<LineBatch> TakeDrawnLines();

}  // namespace korvel
