// Plan-polygon helpers for the city generation tests: inside tests and areas over pieces.
#pragma once

#include <vector>

#include "designer/geometry/plan_polygon.h"

namespace korvel::testing {

// Even-odd test in the (x, z) plan.
inline bool Inside(const PlanPolygon& polygon, Vector2z p) {
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vector2z a = polygon[i], b = polygon[j];
        if ((a.z > p.z) != (b.z > p.z) && p.x < (b.x - a.x) * (p.z - a.z) / (b.z - a.z) + a.x)
            inside = !inside;
    }
    return inside;
}

inline bool InsideAny(const std::vector<PlanPolygon>& pieces, Vector2z p) {
    for (const PlanPolygon& piece : pieces)
        if (Inside(piece, p)) return true;
    return false;
}

inline double TotalArea(const std::vector<PlanPolygon>& pieces) {
    double sum = 0;
    for (const PlanPolygon& piece : pieces) sum += PolygonArea(piece);
    return sum;
}

}  // namespace korvel::testing
