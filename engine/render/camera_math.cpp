/*
 * Converts between world space and screen pixels for a perspective camera and builds the matrices
 * that do the same on the GPU. The lens is passed through Sanitized first, then points go through
 * view space, where depth is z, and the viewport rectangle. ScreenToWorldPoint and
 * ScreenPointToRay share ViewPointAtDepthOne, so they agree on which direction a pixel stands for.
 */
#include "engine/render/camera_math.h"

#include <algorithm>
#include <cmath>

#include "engine/math/scalar.h"

namespace korvel {

float CameraView::aspect() const {
    if (pixelRect.width <= 0 || pixelRect.height <= 0) return 1;
    return pixelRect.width / pixelRect.height;
}

CameraView Sanitized(const CameraView& view) {
    CameraView v = view;
    if (!std::isfinite(v.fieldOfView)) v.fieldOfView = 60;
    // The limits keep the tangent of the half angle above zero and finite; PerspectiveMatrix
    // divides by it.
    v.fieldOfView = Clamp(v.fieldOfView, 0.01f, 179.0f);
    if (!std::isfinite(v.nearClip) || v.nearClip < 1e-4f) v.nearClip = 1e-4f;
    // Runs after near is settled, because far is measured against it; a gap between them keeps f -
    // n from being zero in PerspectiveMatrix.
    if (!std::isfinite(v.farClip) || v.farClip <= v.nearClip * 1.0001f)
        v.farClip = v.nearClip * 1.0001f + 1e-4f;
    return v;
}

Matrix4 PerspectiveMatrix(float fov, float aspect, float n, float f) {
    float focal = 1.0f / std::tan(fov * kDegToRad * 0.5f);
    Matrix4 r;
    r.at(0, 0) = focal / aspect;
    r.at(1, 1) = focal;
    r.at(2, 2) = (f + n) / (f - n);
    r.at(2, 3) = -2 * f * n / (f - n);
    // Clip w becomes view depth. With it, z = n gives -n / n = -1 and z = f gives f / f = 1.
    r.at(3, 2) = 1;
    r.at(3, 3) = 0;
    return r;
}

Matrix4 ViewMatrix(Vector3 position, const Quaternion& rotation) {
    Quaternion inv = rotation.Normalized().Inverse();
    // The inverse of rotate-then-translate: the position is negated and turned into the camera's
    // axes, since TRS applies the translation last.
    Vector3 t = inv * -position;
    return Matrix4::TRS(t, inv, Vector3::One());
}

Matrix4 ProjectionMatrix(const CameraView& view) {
    CameraView v = Sanitized(view);
    return PerspectiveMatrix(v.fieldOfView, v.aspect(), v.nearClip, v.farClip);
}

Matrix4 ViewProjectionMatrix(const CameraView& view) {
    return ProjectionMatrix(view) * ViewMatrix(view.position, view.rotation);
}

Rect ViewportToPixels(Rect n, int w, int h) {
    float x0 = Clamp01(n.x), y0 = Clamp01(n.y);
    // Edges are clamped, not sizes: x = -0.25 with width 0.5 leaves 0 to 0.25, which is 320 pixels
    // of a 1280 pixel screen.
    float x1 = Clamp01(n.x + n.width), y1 = Clamp01(n.y + n.height);
    return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

namespace {
// Half extents of the view frustum at depth 1.
Vector2 TanHalf(const CameraView& v) {
    float t = std::tan(v.fieldOfView * kDegToRad * 0.5f);
    return {t * v.aspect(), t};
}

// The view-space point at depth 1 seen through pixel (x, y).
Vector3 ViewPointAtDepthOne(const CameraView& v, Vector2 screen) {
    const Rect& r = v.pixelRect;
    // Left edge -1, centre 0, right edge 1; an empty viewport counts as its centre, which avoids a
    // division by zero.
    float nx = r.width > 0 ? (screen.x - r.x) / r.width * 2 - 1 : 0;
    float ny = r.height > 0 ? (screen.y - r.y) / r.height * 2 - 1 : 0;
    Vector2 th = TanHalf(v);
    return {nx * th.x, ny * th.y, 1};
}
}  // namespace

Vector3 WorldToScreenPoint(const CameraView& view, Vector3 world) {
    CameraView v = Sanitized(view);
    Vector3 local = v.rotation.Normalized().Inverse() * (world - v.position);
    Vector2 th = TanHalf(v);
    float depth = local.z;
    // A point in the camera plane has no screen position; keep it finite and far off-screen.
    float d = std::fabs(depth) < 1e-7f ? (depth < 0 ? -1e-7f : 1e-7f) : depth;
    float nx = local.x / (d * th.x), ny = local.y / (d * th.y);
    const Rect& r = v.pixelRect;
    // The true depth is returned, not the guarded divisor, so callers can still tell a point
    // behind the camera by its negative z.
    return {r.x + (nx + 1) * 0.5f * r.width, r.y + (ny + 1) * 0.5f * r.height, depth};
}

Vector3 ScreenToWorldPoint(const CameraView& view, Vector3 screen) {
    CameraView v = Sanitized(view);
    Vector3 local = ViewPointAtDepthOne(v, {screen.x, screen.y}) * screen.z;
    return v.position + v.rotation.Normalized() * local;
}

CameraRay ScreenPointToRay(const CameraView& view, Vector2 screen) {
    CameraView v = Sanitized(view);
    Vector3 local = ViewPointAtDepthOne(v, screen);
    Quaternion q = v.rotation.Normalized();
    // Scaling the depth-one point by nearClip puts the origin on the near plane, also for pixels
    // away from the centre.
    return {v.position + q * (local * v.nearClip), (q * local).Normalized()};
}

}  // namespace korvel
