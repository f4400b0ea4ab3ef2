#include "engine/render/primitive_meshes.h"

namespace korvel {

namespace {
// One face seen from outside: corners bottom left, top left, top right, bottom right (that is
// clockwise), as two triangles.
void AddFace(Mesh& m, Vector3 center, Vector3 normal, Vector3 halfRight, Vector3 halfUp) {
    int base = static_cast<int>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {center - halfRight - halfUp, center - halfRight + halfUp,
                                         center + halfRight + halfUp, center + halfRight - halfUp});
    m.uv.insert(m.uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    m.normals.insert(m.normals.end(), {normal, normal, normal, normal});
    m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
}  // namespace

Mesh BoxMesh(Vector3 size) {
    Mesh m;
    m.name = "box";
    Vector3 h = size * 0.5f;
    struct Face {
        Vector3 normal, up;
    } faces[] = {{{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},
                 {{0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},  {{0, -1, 0}, {0, 0, 1}}};
    for (const Face& f : faces) {
        // Seen from outside the viewer looks along -normal; in a left-handed frame its right
        // is up x forward.
        Vector3 right = Cross(f.up, -f.normal);
        Vector3 center = Scale(f.normal, h);
        AddFace(m, center, f.normal, Scale(right, h), Scale(f.up, h));
    }
    m.RecalculateBounds();
    m.MarkChanged();
    return m;
}

Mesh QuadMesh(float width, float height) {
    Mesh m;
    m.name = "quad";
    AddFace(m, {0, 0, 0}, {0, 0, -1}, {width / 2, 0, 0}, {0, height / 2, 0});
    m.RecalculateBounds();
    m.MarkChanged();
    return m;
}

}  // namespace korvel
