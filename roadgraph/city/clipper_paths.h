// The bridge to Clipper (polygon offsetting and clipping on an integer grid): plan polygons
// in metres to Clipper paths in millimetres and back. Used only inside the city generation's
// sources; callers have refused non-finite and far-away coordinates before converting.
#pragma once

#include <clipper.hpp>
#include <cmath>

#include "designer/geometry/plan_polygon.h"

namespace korvel::ClipperPaths {

inline constexpr double kScale = 1000.0;  // grid units per metre

ClipperLib::Path ToPath(std::span<const Vector2z> polygon);
PlanPolygon FromPath(const ClipperLib::Path& path);
inline ClipperLib::cInt ToGrid(double metres) {
    return static_cast<ClipperLib::cInt>(std::llround(metres * kScale));
}

// Area in square metres of Clipper paths, holes counting negative.
double AreaOf(const ClipperLib::Paths& paths);

// The outer outlines (counter-clockwise in the plan) of the polygons of a clipping result,
// each without its holes, largest first; pieces below minArea square metres are dropped.
std::vector<PlanPolygon> Outers(const ClipperLib::Paths& paths, double minArea);

}  // namespace korvel::ClipperPaths
