// Polygons of the ground plan (world x and z, metres) as the city generation works on them:
// block outlines, lot outlines and building footprints. Plain functions over point lists.
#pragma once

#include <span>
#include <vector>

#include "designer/geometry/vector2z.h"

namespace korvel {

using PlanPolygon = std::vector<Vector2z>;

// Coordinates beyond this many metres from the origin are refused by the city generation:
// far outside any city, and beyond what the integer clipping grid holds exactly.
inline constexpr float kMaxPlanCoordinate = 1.0e6f;

// Twice the signed area, positive when the points run counter-clockwise in a plan with x to
// the right and z up the page. Double keeps large city coordinates exact enough.
double SignedArea2(std::span<const Vector2z> polygon);
inline double PolygonArea(std::span<const Vector2z> polygon) {
    return 0.5 * SignedArea2(polygon);
}

// Every coordinate finite and within kMaxPlanCoordinate.
bool IsUsablePolygon(std::span<const Vector2z> polygon);

// True when two edges that are not neighbours meet, or a point repeats: the outline touches
// or crosses itself. Quadratic; outlines of lots and buildings are short.
bool TouchesItself(std::span<const Vector2z> polygon);

// Distance from p to the segment a-b.
float DistanceToSegment(Vector2z p, Vector2z a, Vector2z b);

}  // namespace korvel
