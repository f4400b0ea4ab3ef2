// Ear-clipping triangulation of a simple polygon in the horizontal (x, z) plane. Used for the
// roofs of extruded buildings and by the road-graph classes for flat fills.
#pragma once

#include <span>
#include <vector>

#include "designer/geometry/vector2z.h"

namespace korvel::EarClipper {

// Triangle indices into `points`, three per triangle. A polygon listed counter-clockwise in a
// plan with x to the right and z up the page is clipped, and every triangle comes out
// clockwise in that plan (the winding that faces up in the world). Fewer than three points
// give no triangles. Never fails: when no ear is left (a clockwise, self-touching or NaN
// polygon) the first three remaining points close the list, so part of the fill stays open.
std::vector<int> Triangulate(std::span<const Vector2z> points);

}  // namespace korvel::EarClipper
