#include "engine/physics/box_ray.h"

#include <algorithm>
#include <cmath>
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

// Where a ray from `o` along unit `d` leaves the box [lo, hi]; negative when it misses it.
float ExitDistance(Vector3 o, Vector3 d, Vector3 lo, Vector3 hi) {
    float tNear = 0, tFar = std::numeric_limits<float>::infinity();
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
    const float los[3] = {lo.x, lo.y, lo.z}, his[3] = {hi.x, hi.y, hi.z};
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(ds[k]) < 1e-12f) {
            if (os[k] < los[k] || os[k] > his[k]) return -1;
            continue;
        }
        float t0 = (los[k] - os[k]) / ds[k], t1 = (his[k] - os[k]) / ds[k];
        if (t0 > t1) std::swap(t0, t1);
        tNear = std::max(tNear, t0);
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return -1;
    }
    return tFar;
}

}  // namespace korvel::physics_detail
