#include "designer/geometry/ear_clip_triangle.h"

#include <initializer_list>

namespace korvel {

EarClipTriangle::EarClipTriangle(Vector2z newA, Vector2z newB, Vector2z newC)
    : a(newA), b(newB), c(newC) {
    // Grow a zero-size box at a by the other two corners. A NaN corner compares false
    // everywhere and so leaves the box alone.
    float minX = a.x, maxX = a.x, minZ = a.z, maxZ = a.z;
    for (Vector2z p : {b, c}) {
        if (p.x < minX) minX = p.x;
        if (p.x > maxX) maxX = p.x;
        if (p.z < minZ) minZ = p.z;
        if (p.z > maxZ) maxZ = p.z;
    }
    bounds = Rect(minX, minZ, maxX - minX, maxZ - minZ);
}

}  // namespace korvel
