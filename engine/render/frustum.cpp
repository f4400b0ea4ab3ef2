/*
 * Culls boxes against a camera's view volume and supplies the box arithmetic for it.
 * FromViewProjection reads six inward-facing planes out of the matrix, and Intersects tests a
 * world box against them one by one; TransformBounds brings a local box into world space first.
 */
#include "engine/render/frustum.h"

#include <cmath>

namespace korvel {

Frustum Frustum::FromViewProjection(const Matrix4& vp) {
    // Gribb-Hartmann: each plane is the last row plus or minus another row.
    auto row = [&](int r) { return Vector4{vp.at(r, 0), vp.at(r, 1), vp.at(r, 2), vp.at(r, 3)}; };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto plane = [](Vector4 a, Vector4 b, float sign) {
        Vector3 n{a.x + sign * b.x, a.y + sign * b.y, a.z + sign * b.z};
        float d = a.w + sign * b.w;
        float len = n.Magnitude();
        if (len < 1e-12f) return Plane{{0, 0, 0}, 1};  // degenerate: keeps everything
        // Normal and offset are divided by the same length, so SignedDistance gives true world
        // distances that Intersects can compare with a radius.
        return Plane{n / len, d / len};
    };
    Frustum f;
    // Inside the volume -w <= x <= w, so w + x >= 0 is the left plane and w - x >= 0 the right; y
    // and z follow the same pattern.
    f.planes[0] = plane(r3, r0, 1);
    f.planes[1] = plane(r3, r0, -1);
    f.planes[2] = plane(r3, r1, 1);
    f.planes[3] = plane(r3, r1, -1);
    f.planes[4] = plane(r3, r2, 1);
    f.planes[5] = plane(r3, r2, -1);
    return f;
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const Plane& p : planes) {
        Vector3 e = box.extents;
        // Half the box's width along the plane normal. A centre 3 outside with radius 2 is
        // rejected; with radius 4 the box reaches in and is kept.
        float radius =
            std::fabs(p.normal.x) * e.x + std::fabs(p.normal.y) * e.y + std::fabs(p.normal.z) * e.z;
        if (p.SignedDistance(box.center) + radius < 0) return false;
    }
    return true;
}

Bounds TransformBounds(const Bounds& local, const Matrix4& w) {
    Vector3 c = w.MultiplyPoint3x4(local.center);
    Vector3 e = local.extents;
    // Absolute values add up the reach of each local axis: a unit-extent box turned 45 degrees
    // about y gets x extent 0.707 + 0.707 = 1.414.
    Vector3 out{
        std::fabs(w.at(0, 0)) * e.x + std::fabs(w.at(0, 1)) * e.y + std::fabs(w.at(0, 2)) * e.z,
        std::fabs(w.at(1, 0)) * e.x + std::fabs(w.at(1, 1)) * e.y + std::fabs(w.at(1, 2)) * e.z,
        std::fabs(w.at(2, 0)) * e.x + std::fabs(w.at(2, 1)) * e.y + std::fabs(w.at(2, 2)) * e.z};
    return {c, out};
}

Bounds Encapsulate(const Bounds& a, const Bounds& b) {
    Vector3 lo = Min(a.min(), b.min()), hi = Max(a.max(), b.max());
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace korvel
