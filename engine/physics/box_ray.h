// Internal to engine/physics: the exact crossing of a ray segment with a box, used for box
// bodies in place of Bullet's iterative convex ray test (whose hit points and normals drift
// on long boxes, and which misses boxes of a few kilometres altogether).
#pragma once

#include <LinearMath/btVector3.h>

#include <optional>

#include "engine/math/vector3.h"

namespace korvel::physics_detail {

struct BoxEntry {
    float fraction = 0;  // 0..1 along the segment
    btVector3 normal;    // outward unit normal of the face entered, box axes
};

// Where the segment from `from` to `to` (box axes, box centred on the origin with half sizes
// `half`) enters the box. Nothing when it misses the box or starts inside it (a ray leaving a
// solid does not hit it); a segment starting on a face and going in hits at fraction 0.
std::optional<BoxEntry> EnterBox(const btVector3& from, const btVector3& to, const btVector3& half);

// Where a ray from `o` along unit `d` leaves the axis-aligned box [lo, hi]: the far end of
// the broadphase bounds a cast must search. Negative when the ray misses the box.
float ExitDistance(Vector3 o, Vector3 d, Vector3 lo, Vector3 hi);

}  // namespace korvel::physics_detail
