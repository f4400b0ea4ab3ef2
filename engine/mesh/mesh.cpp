/*
 * Empties a mesh, derives its normals and bounds from the vertices and triangles, and checks the
 * index list, which RecalculateNormals needs before it may index vertices; on an invalid mesh it
 * leaves one zero normal per vertex.
 */
#include "engine/mesh/mesh.h"

namespace korvel {

void Mesh::Clear() {
    vertices.clear();
    uv.clear();
    normals.clear();
    triangles.clear();
    bounds = {};
    MarkChanged();
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3{});
    if (!IsValid()) return;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        // Clockwise seen from the front in a left-handed frame: (b - a) x (c - a) points out.
        Vector3 n = Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // The length of n is twice the triangle's area, so larger triangles weigh more in the sum.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) n = n.Normalized();
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    // Starting from a real vertex keeps the origin out of the box unless the mesh reaches it.
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const auto& v : vertices) {
        lo = Min(lo, v);
        hi = Max(hi, v);
    }
    bounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

bool Mesh::IsValid() const {
    if (triangles.size() % 3 != 0) return false;
    if (!uv.empty() && uv.size() != vertices.size()) return false;
    for (int i : triangles)
        if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) return false;
    return true;
}

}  // namespace korvel
