// The two turns of the face walk, shared by the primitive extraction and the incremental
// re-extraction so that both choose the same roads bit for bit. Positions are the copies in
// the plane y = 0.
#pragma once

#include "engine/math/vector3.h"

namespace korvel {

// The signed angle of the road from `from` to `to`, measured from (0, 0, -1): the walk from a
// start node takes the road with the largest (the first clockwise from straight down).
inline float StartAngle(Vector3 from, Vector3 to) {
    const float s = SignedAngle(Vector3::Back(), (to - from).Normalized(), Vector3::Up());
    return s == 180.0f ? -180.0f : s;
}

// The signed turn at cur, coming from prev, onto the road to next: the walk takes the
// smallest (the sharpest left turn).
inline float TurnAngle(Vector3 prev, Vector3 cur, Vector3 next) {
    const float s = SignedAngle(cur - prev, next - cur, Vector3::Up());
    return s == 180.0f ? -180.0f : s;
}

}  // namespace korvel
