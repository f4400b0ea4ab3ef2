#include "roadgraph/city/road_mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace korvel::RoadMesh {

namespace {

constexpr float kMaxMitre = 4.0f;  // half widths

// Unit direction in the plan, or zero.
Vector3 Flat(Vector3 d) {
    return Vector3{d.x, 0, d.z}.Normalized();
}
// Right of a plan direction seen from above (y up, left-handed): +z turns to +x.
Vector3 RightOf(Vector3 d) {
    return {d.z, 0, -d.x};
}

// The centre line without repeats, cut to [startTrim, length - endTrim] of its length.
std::vector<Vector3> Trimmed(std::span<const Vector3> centre, float startTrim, float endTrim) {
    std::vector<Vector3> line;
    for (Vector3 p : centre)
        if (line.empty() || Distance(p, line.back()) > 1e-4f) line.push_back(p);
    if (line.size() < 2) return {};
    std::vector<float> at(line.size(), 0);
    for (std::size_t i = 1; i < line.size(); ++i)
        at[i] = at[i - 1] + Distance(line[i - 1], line[i]);
    const float from = std::max(startTrim, 0.0f), to = at.back() - std::max(endTrim, 0.0f);
    if (to - from <= 1e-3f) return {};
    auto pointAt = [&](float s) {
        const std::size_t i = std::min<std::size_t>(
            static_cast<std::size_t>(std::upper_bound(at.begin(), at.end(), s) - at.begin()),
            line.size() - 1);
        const std::size_t a = i == 0 ? 0 : i - 1;
        const float span = at[a + 1] - at[a];
        return LerpUnclamped(line[a], line[a + 1], span > 0 ? (s - at[a]) / span : 0);
    };
    std::vector<Vector3> out{pointAt(from)};
    for (std::size_t i = 0; i < line.size(); ++i)
        if (at[i] > from + 1e-4f && at[i] < to - 1e-4f) out.push_back(line[i]);
    out.push_back(pointAt(to));
    return out;
}

// Clockwise angle from +z seen from above, degrees in [0, 360).
float Bearing(Vector3 d) {
    float a = std::atan2(d.x, d.z) * 180.0f / std::numbers::pi_v<float>;
    return a < 0 ? a + 360.0f : a;
}

std::vector<Vector3> SortedDirections(Vector3 node, std::span<const Vector3> towards) {
    std::vector<Vector3> dirs;
    for (Vector3 t : towards) {
        const Vector3 d = Flat(t - node);
        if (IsFinite(t) && d.SqrMagnitude() > 0) dirs.push_back(d);
    }
    std::sort(dirs.begin(), dirs.end(),
              [](Vector3 a, Vector3 b) { return Bearing(a) < Bearing(b); });
    return dirs;
}

}  // namespace

Mesh Ribbon(std::span<const Vector3> centre, float width, float startTrim, float endTrim) {
    Mesh mesh;
    mesh.name = "Road";
    if (!(width > 0) || !std::isfinite(width) || !std::isfinite(startTrim) ||
        !std::isfinite(endTrim) ||
        !std::all_of(centre.begin(), centre.end(), [](Vector3 p) { return IsFinite(p); }))
        return mesh;
    const std::vector<Vector3> line = Trimmed(centre, startTrim, endTrim);
    if (line.size() < 2) return mesh;
    const float half = width * 0.5f;
    float along = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Vector3 in = i > 0 ? Flat(line[i] - line[i - 1]) : Vector3{};
        const Vector3 out = i + 1 < line.size() ? Flat(line[i + 1] - line[i]) : Vector3{};
        Vector3 right = RightOf(in + out).Normalized();
        if (right.SqrMagnitude() == 0) right = RightOf(out.SqrMagnitude() > 0 ? out : in);
        // Mitre: keep the ribbon's edges parallel to both segments at a bend.
        const float c = Dot(right, RightOf(out.SqrMagnitude() > 0 ? out : in));
        const float mitre = std::min(1.0f / std::max(c, 1.0f / kMaxMitre), kMaxMitre);
        if (i > 0) along += Distance(line[i - 1], line[i]);
        mesh.vertices.push_back(line[i] - right * (half * mitre));
        mesh.vertices.push_back(line[i] + right * (half * mitre));
        mesh.uv.push_back({0, along / width});
        mesh.uv.push_back({1, along / width});
    }
    for (int q = 0; q + 1 < static_cast<int>(line.size()); ++q) {
        const int l0 = 2 * q, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
        mesh.triangles.insert(mesh.triangles.end(), {l0, l1, r0, r0, l1, r1});
    }
    mesh.RecalculateBounds();
    mesh.RecalculateNormals();
    return mesh;
}

float EndTrim(Vector3 node, std::span<const Vector3> towards, float width, float maxTrim) {
    const std::vector<Vector3> dirs = SortedDirections(node, towards);
    if (dirs.size() < 2 || !(width > 0) || !std::isfinite(width)) return 0;
    float smallest = 360;
    for (std::size_t i = 0; i < dirs.size(); ++i) {
        float gap = Bearing(dirs[(i + 1) % dirs.size()]) - Bearing(dirs[i]);
        if (gap <= 0) gap += 360;
        smallest = std::min(smallest, gap);
    }
    const float half = width * 0.5f;
    const float a = smallest * std::numbers::pi_v<float> / 360.0f;  // half the angle, radians
    const float trim = a >= std::numbers::pi_v<float> / 2 - 1e-4f ? half : half / std::tan(a);
    return std::clamp(trim, half, std::max(maxTrim, half));
}

Mesh Intersection(Vector3 node, std::span<const Vector3> towards, float width, float trim) {
    Mesh mesh;
    mesh.name = "Intersection";
    const std::vector<Vector3> dirs = SortedDirections(node, towards);
    if (dirs.size() < 2 || !IsFinite(node) || !(width > 0) || !std::isfinite(width) ||
        !std::isfinite(trim))
        return mesh;
    const float half = width * 0.5f;
    mesh.vertices.push_back(node);
    // Where neighbouring ends meet at a corner (a right angle trimmed by half a width) the
    // corner is kept once, so the fan has no empty triangles.
    auto add = [&](Vector3 corner) {
        if (mesh.vertices.size() < 2 || Distance(mesh.vertices.back(), corner) > 1e-4f)
            mesh.vertices.push_back(corner);
    };
    for (std::size_t i = 0; i < dirs.size(); ++i) {
        const Vector3 d = dirs[i];
        const Vector3 end = node + d * trim;
        add(end - RightOf(d) * half);
        add(end + RightOf(d) * half);
        // Past a gap wider than a half turn (the outside of a bend) the patch goes round the
        // node's back to where the two road edges meet, on the gap's bisector: a mitred corner.
        const Vector3 next = dirs[(i + 1) % dirs.size()];
        float gap = Bearing(next) - Bearing(d);
        if (gap <= 0) gap += 360;
        if (gap > 180) {
            const float toRad = std::numbers::pi_v<float> / 180.0f;
            const float bearing = (Bearing(d) + gap * 0.5f) * toRad;
            const float reach =
                std::min(half / std::max(std::sin(gap * 0.5f * toRad), 1e-6f), kMaxMitre * half);
            add(node + Vector3{std::sin(bearing), 0, std::cos(bearing)} * reach);
        }
    }
    if (mesh.vertices.size() > 3 && Distance(mesh.vertices.back(), mesh.vertices[1]) <= 1e-4f)
        mesh.vertices.pop_back();
    for (Vector3 v : mesh.vertices)
        mesh.uv.push_back({(v.x - node.x) / width, (v.z - node.z) / width});
    const int corners = static_cast<int>(mesh.vertices.size()) - 1;
    for (int k = 0; k < corners; ++k)
        mesh.triangles.insert(mesh.triangles.end(), {0, 1 + k, 1 + (k + 1) % corners});
    mesh.RecalculateBounds();
    mesh.RecalculateNormals();
    return mesh;
}

}  // namespace korvel::RoadMesh
