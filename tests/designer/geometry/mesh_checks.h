// Geometry helpers for the designer tests: triangle normals and areas of a mesh, and a
// finiteness check over all of its data.
#pragma once

#include <cmath>

#include "designer/geometry/vector2z.h"
#include "engine/mesh/mesh.h"

namespace korvel::testing {

// Cross product of triangle t's edges; its direction is the face's front (clockwise corners).
inline Vector3 TriangleCross(const Mesh& m, int t) {
    Vector3 a = m.vertices[m.triangles[3 * t]], b = m.vertices[m.triangles[3 * t + 1]],
            c = m.vertices[m.triangles[3 * t + 2]];
    return Cross(b - a, c - a);
}

inline Vector3 TriangleCentroid(const Mesh& m, int t) {
    return (m.vertices[m.triangles[3 * t]] + m.vertices[m.triangles[3 * t + 1]] +
            m.vertices[m.triangles[3 * t + 2]]) /
           3;
}

inline int TriangleCount(const Mesh& m) {
    return static_cast<int>(m.triangles.size() / 3);
}

// Summed area of triangles [first, first + count).
inline float Area(const Mesh& m, int first, int count) {
    float sum = 0;
    for (int t = first; t < first + count; ++t) sum += TriangleCross(m, t).Magnitude() / 2;
    return sum;
}
inline float Area(const Mesh& m) {
    return Area(m, 0, TriangleCount(m));
}

inline bool AllFinite(const Mesh& m) {
    for (Vector3 v : m.vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
    for (Vector2 v : m.uv)
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) return false;
    return true;
}

}  // namespace korvel::testing
