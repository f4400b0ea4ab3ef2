/*
 * Collects quads into one mesh: Box and Cylinder work out a centre, a normal and two half extents
 * for a side and leave the vertices, texture coordinates and indices to Face. Finish comes last,
 * since it computes the bounds from what was added.
 */
#include "station/build/mesh_batch.h"

#include <cmath>
#include <numbers>

namespace korvel {

void MeshBatch::Face(Vector3 center, Vector3 normal, Vector3 halfRight, Vector3 halfUp) {
    // Indices count from the start of the whole mesh, so a new face starts after the vertices
    // already there. Faces share no vertices, which keeps edges hard.
    const int base = static_cast<int>(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(),
                         {center - halfRight - halfUp, center - halfRight + halfUp,
                          center + halfRight + halfUp, center + halfRight - halfUp});
    const float w = 2 * halfRight.Magnitude() / tile, h = 2 * halfUp.Magnitude() / tile;
    mesh.uv.insert(mesh.uv.end(), {{0, 0}, {0, h}, {w, h}, {w, 0}});
    mesh.normals.insert(mesh.normals.end(), {normal, normal, normal, normal});
    mesh.triangles.insert(mesh.triangles.end(),
                          {base, base + 1, base + 2, base, base + 2, base + 3});
}

void MeshBatch::Box(Vector3 center, Vector3 size) {
    const Vector3 h = size * 0.5f;
    struct Side {
        Vector3 normal, up;
    } sides[] = {{{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},
                 {{0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},  {{0, -1, 0}, {0, 0, 1}}};
    for (const Side& s : sides) {
        // Seen from outside, the viewer's right is up x forward, forward being -normal.
        const Vector3 right = Cross(s.up, -s.normal);
        // Scale picks the half size along the axis each direction points to.
        Face(center + Scale(s.normal, h), s.normal, Scale(right, h), Scale(s.up, h));
    }
}

void MeshBatch::Cylinder(Vector3 center, float radius, float height, int segments) {
    // Corners lie on the radius and the flats inside it: 12 segments at radius 1 give flats 0.52
    // wide, 0.97 from the axis.
    const float step = 2 * std::numbers::pi_v<float> / static_cast<float>(segments);
    const float side = 2 * radius * std::sin(step / 2);
    for (int i = 0; i < segments; ++i) {
        const float a = step * (static_cast<float>(i) + 0.5f);
        const Vector3 normal{std::sin(a), 0, std::cos(a)};
        const Vector3 right = Cross(Vector3::Up(), -normal);
        Face(center + normal * (radius * std::cos(step / 2)), normal, right * (side / 2),
             Vector3::Up() * (height / 2));
    }
}

Mesh MeshBatch::Finish() {
    mesh.RecalculateBounds();
    mesh.MarkChanged();
    return mesh;
}

}  // namespace korvel
