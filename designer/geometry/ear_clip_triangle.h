// One triangle of the horizontal plane with its axis-aligned bounds, a record the city and
// road-graph classes keep for quick overlap tests. Bounds are (min x, min z, width, height).
#pragma once

#include "designer/geometry/vector2z.h"
#include "engine/math/rect.h"

namespace korvel {

struct EarClipTriangle {
    Vector2z a, b, c;
    Rect bounds;

    EarClipTriangle(Vector2z newA, Vector2z newB, Vector2z newC);
};

}  // namespace korvel
