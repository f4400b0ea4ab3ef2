#include "engine/render/primitive_meshes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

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

// Triangles of a (columns + 1) x (rows + 1) vertex grid starting at `base`, row-major, where
// column grows to the right and row grows upwards as seen from the front.
void AddGridTriangles(Mesh& m, int base, int columns, int rows) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            int bl = base + r * (columns + 1) + c, br = bl + 1;
            int tl = bl + columns + 1, tr = tl + 1;
            m.triangles.insert(m.triangles.end(), {bl, tl, tr, bl, tr, br});
        }
}

Mesh Finished(Mesh m) {
    m.RecalculateBounds();
    m.MarkChanged();
    return m;
}

constexpr float kTau = 2 * std::numbers::pi_v<float>;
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
    return Finished(std::move(m));
}

Mesh QuadMesh(float width, float height) {
    Mesh m;
    m.name = "quad";
    AddFace(m, {0, 0, 0}, {0, 0, -1}, {width / 2, 0, 0}, {0, height / 2, 0});
    return Finished(std::move(m));
}

Mesh DoubleSidedQuadMesh(float width, float height) {
    Mesh m;
    m.name = "quad2";
    AddFace(m, {0, 0, 0}, {0, 0, -1}, {width / 2, 0, 0}, {0, height / 2, 0});
    AddFace(m, {0, 0, 0}, {0, 0, 1}, {-width / 2, 0, 0}, {0, height / 2, 0});
    // The back shows the picture mirrored, as a sheet seen from behind would; keep its uv
    // the same as the front's so the sprite is not flipped twice.
    for (int i = 4; i < 8; ++i)
        m.uv[static_cast<std::size_t>(i)] = m.uv[static_cast<std::size_t>(7 - i)];
    return Finished(std::move(m));
}

Mesh SphereMesh(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Mesh m;
    m.name = "sphere";
    for (int r = 0; r <= rings; ++r) {
        float v = static_cast<float>(r) / static_cast<float>(rings);
        float lat = (v - 0.5f) * std::numbers::pi_v<float>;  // south pole up to north pole
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            // Seen from outside, longitude decreasing (turning counter-clockwise from above)
            // runs to the viewer's right.
            float lon = -u * kTau;
            Vector3 n{std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
            m.vertices.push_back(n * radius);
            m.normals.push_back(n);
            m.uv.push_back({u, v});
        }
    }
    AddGridTriangles(m, 0, segments, rings);
    return Finished(std::move(m));
}

Mesh CylinderMesh(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Mesh m;
    m.name = "cylinder";
    const float h = height / 2;
    for (int r = 0; r <= 1; ++r)
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            float lon = -u * kTau;
            Vector3 n{std::sin(lon), 0, std::cos(lon)};
            m.vertices.push_back({n.x * radius, r ? h : -h, n.z * radius});
            m.normals.push_back(n);
            m.uv.push_back({u, static_cast<float>(r)});
        }
    AddGridTriangles(m, 0, segments, 1);
    // Caps: a fan about the centre of each end.
    for (int cap = 0; cap <= 1; ++cap) {
        float y = cap ? h : -h;
        Vector3 normal{0, cap ? 1.0f : -1.0f, 0};
        int center = static_cast<int>(m.vertices.size());
        m.vertices.push_back({0, y, 0});
        m.normals.push_back(normal);
        m.uv.push_back({0.5f, 0.5f});
        for (int s = 0; s < segments; ++s) {
            float a = kTau * static_cast<float>(s) / static_cast<float>(segments);
            m.vertices.push_back({std::sin(a) * radius, y, std::cos(a) * radius});
            m.normals.push_back(normal);
            m.uv.push_back({0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
        }
        for (int s = 0; s < segments; ++s) {
            int a = center + 1 + s, b = center + 1 + (s + 1) % segments;
            // Seen from above, increasing angle turns clockwise (from +z to +x).
            if (cap)
                m.triangles.insert(m.triangles.end(), {center, a, b});
            else
                m.triangles.insert(m.triangles.end(), {center, b, a});
        }
    }
    return Finished(std::move(m));
}

Mesh PlaneMesh(float size) {
    Mesh m;
    m.name = "plane";
    AddFace(m, {0, 0, 0}, {0, 1, 0}, {size / 2, 0, 0}, {0, 0, size / 2});
    return Finished(std::move(m));
}

Mesh PrimitiveMesh(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube:
            return BoxMesh();
        case PrimitiveType::Sphere:
            return SphereMesh();
        case PrimitiveType::Cylinder:
            return CylinderMesh();
        case PrimitiveType::Plane:
            return PlaneMesh();
        case PrimitiveType::None:
            break;
    }
    return {};
}

}  // namespace korvel
