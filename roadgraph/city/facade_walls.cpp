/*
 * Unrolls an indexed wall mesh into separate triangles, measuring u along each face's bottom edge
 * and v upwards in storeys.
 */
#include "roadgraph/city/facade_walls.h"

#include <algorithm>
#include <cmath>

namespace korvel {

Mesh BayWalls(const Mesh& walls, float baseY, float storeyHeight, float bayWidth) {
    Mesh out;
    out.name = walls.name;
    out.version = walls.version + 1;
    const std::size_t faces = walls.triangles.size() / 6;
    // Sizes of 0.1 or less, zero and negative included, fall back to 3 metres.
    const float storey = storeyHeight > 0.1f ? storeyHeight : 3;
    const float bay = bayWidth > 0.1f ? bayWidth : 3;
    for (std::size_t f = 0; f < faces; ++f) {
        // The bottom edge of face f runs from vertex 2f to 2f + 2 with no wrap to the start, so
        // the last face needs an end point of its own in the vertex list.
        const std::size_t start = 2 * f, end = 2 * f + 2;
        if (end >= walls.vertices.size()) break;
        const Vector3 a = walls.vertices[start], b = walls.vertices[end];
        Vector3 dir{b.x - a.x, 0, b.z - a.z};
        const float length = dir.Magnitude();
        if (length < 1e-4f) continue;
        dir = dir / length;
        // A 10 m face with 3 m bays gets 3 bays of 3.33 m; a 1 m face still gets one.
        const float bays = std::max(1.0f, std::round(length / bay));
        for (std::size_t k = 0; k < 6; ++k) {
            const int index = walls.triangles[6 * f + k];
            if (index < 0 || static_cast<std::size_t>(index) >= walls.vertices.size()) continue;
            const Vector3 p = walls.vertices[static_cast<std::size_t>(index)];
            // Measured horizontally, so a roof point gets the same u as the point below it.
            const float along = (p.x - a.x) * dir.x + (p.z - a.z) * dir.z;
            out.triangles.push_back(static_cast<int>(out.vertices.size()));
            out.vertices.push_back(p);
            out.uv.push_back({along / length * bays, (p.y - baseY) / storey});
        }
    }
    // A face cut short above leaves whole triangles only.
    out.triangles.resize(out.triangles.size() / 3 * 3);
    out.RecalculateBounds();
    out.RecalculateNormals();
    return out;
}

}  // namespace korvel
