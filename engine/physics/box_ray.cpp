#include "engine/physics/box_ray.h"

#include <limits>
#include <utility>

namespace korvel::physics_detail {

std::optional<BoxEntry> EnterBox(const btVector3& from, const btVector3& to,
                                 const btVector3& half) {
    // Slabs: the segment is inside the box between the last entry and the first exit.
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int axis = -1;
    float side = 0;
    for (int k = 0; k < 3; ++k) {
        const float d = to[k] - from[k];
        if (d == 0) {
            if (from[k] < -half[k] || from[k] > half[k]) return std::nullopt;
            continue;
        }
        float t0 = (-half[k] - from[k]) / d, t1 = (half[k] - from[k]) / d;
        // Moving up the axis the ray comes in through the lower face.
        const float faceSide = d > 0 ? -1.0f : 1.0f;
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = k;
            side = faceSide;
        }
        if (t1 < exit) exit = t1;
        if (enter > exit) return std::nullopt;
    }
    if (axis < 0 || enter < 0 || enter > 1) return std::nullopt;
    BoxEntry e;
    e.fraction = enter;
    e.normal = btVector3(0, 0, 0);
    e.normal[axis] = side;
    return e;
}

}  // namespace korvel::physics_detail
