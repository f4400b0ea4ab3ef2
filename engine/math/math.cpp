/*
 * Does the out-of-line arithmetic for scalars, vectors and rotations, without keeping state
 * between calls. Rotation products, matrix conversions and quaternion interpolation go through
 * glm, with the ToGlm and FromGlm pairs translating on the way in and out. Euler, FromToRotation
 * and the vector Slerp build their turns with AngleAxis, which normalizes its axis, so they can
 * pass raw cross products. Small thresholds catch near-zero vectors and parallel directions before
 * they are used as divisors or axes.
 */
#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "engine/math/quaternion.h"
#include "engine/math/scalar.h"
#include "engine/math/vector3.h"

namespace korvel {

namespace {
glm::quat ToGlm(const Quaternion& q) {
    // glm's constructor takes w first, while Quaternion stores it last; mixing up the order would
    // give a different rotation without any error.
    return glm::quat(q.w, q.x, q.y, q.z);
}
Quaternion FromGlm(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::vec3 ToGlm(Vector3 v) {
    return {v.x, v.y, v.z};
}
Vector3 FromGlm(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
}  // namespace

// ---- scalars ----

int RoundToInt(float v) {
    return TruncateToInt(RoundHalfEven(v));
}

int TruncateToInt(float v) {
    // NaN and out-of-range values are handled first because casting them to int is undefined.
    // 2147483647.0f rounds to 2147483648, so the >= test catches the first float that no longer
    // fits.
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0f) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

bool Approximately(float a, float b) {
    // The tolerance is relative for large operands and has a floor near zero: about 0.001 around
    // 1000, but about 9.5e-7 around 0.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                       8 * std::numeric_limits<float>::epsilon());
}

float Repeat360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input, so -30 is still -30 here and becomes 330.
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r = 0;  // -tiny + 360 may round up to 360
    return r;
}

// ---- vectors ----

Vector3 Vector3::Normalized() const {
    float m = Magnitude();
    return m < 1e-5f ? Vector3{} : *this / m;
}

Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}

Vector3 MoveTowards(Vector3 a, Vector3 b, float maxStep) {
    Vector3 d = b - a;
    float m = d.Magnitude();
    if (m <= maxStep || m == 0) return b;
    return a + d / m * maxStep;
}

float Angle(Vector3 a, Vector3 b) {
    float denom = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    if (denom < 1e-15f) return 0;
    return std::acos(Clamp(Dot(a, b) / denom, -1.0f, 1.0f)) * kRadToDeg;
}

float SignedAngle(Vector3 a, Vector3 b, Vector3 axis) {
    float angle = Angle(a, b);
    return Dot(axis, Cross(a, b)) < 0 ? -angle : angle;
}

Vector3 Slerp(Vector3 a, Vector3 b, float t) {
    t = Clamp01(t);
    float la = a.Magnitude(), lb = b.Magnitude();
    // For a = (2, 0, 0), b = (0, 4, 0) and t = 0.5 the length is 3 and the turn 45 degrees about
    // +z, giving about (2.12, 2.12, 0).
    float length = la + (lb - la) * t;
    if (la < 1e-5f || lb < 1e-5f) return LerpUnclamped(a, b, t);
    Vector3 da = a / la, db = b / lb;
    float cosAngle = Clamp(Dot(da, db), -1.0f, 1.0f);
    float angle = std::acos(cosAngle);
    if (angle < 1e-6f) return da * length;
    Vector3 axis = Cross(da, db);
    if (axis.SqrMagnitude() < 1e-12f) {
        // Opposite directions: turn about any axis perpendicular to a.
        axis = Cross(da, std::fabs(da.x) < 0.9f ? Vector3::Right() : Vector3::Up());
    }
    Quaternion step = Quaternion::AngleAxis(angle * t * kRadToDeg, axis);
    return (step * da) * length;
}

Vector3 ProjectOnPlane(Vector3 v, Vector3 n) {
    float sq = n.SqrMagnitude();
    if (sq < 1e-15f) return v;
    // Dividing by the squared length lets n have any length: v = (1, 2, 3) with n = (0, 2, 0)
    // gives (1, 0, 3).
    return v - n * (Dot(v, n) / sq);
}

Vector3 Min(Vector3 a, Vector3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
Vector3 Max(Vector3 a, Vector3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

bool ApproxEqual(Vector3 a, Vector3 b, float tol) {
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol &&
           std::fabs(a.z - b.z) <= tol;
}

// ---- rotations ----

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    if (n == Vector3{}) return Identity();
    return FromGlm(glm::angleAxis(degrees * kDegToRad, ToGlm(n)));
}

Quaternion Quaternion::Euler(Vector3 d) {
    // Applied to a vector: z first, then x, then y.
    return AngleAxis(d.y, Vector3::Up()) * AngleAxis(d.x, Vector3::Right()) *
           AngleAxis(d.z, Vector3::Forward());
}

Vector3 Quaternion::EulerAngles() const {
    // Rotation matrix of R = Ry * Rx * Rz; m[row][col].
    glm::mat3 m = glm::mat3_cast(ToGlm(*this));  // column-major: m[col][row]
    auto at = [&](int row, int col) { return m[col][row]; };
    // Row 1, column 2 holds -sin(x); the clamp keeps a rounding error from taking asin outside its
    // domain.
    float sx = Clamp(-at(1, 2), -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    // Near x = 90 or 270 degrees cos(x) vanishes, and both atan2 calls below would work on values
    // close to zero.
    if (std::fabs(sx) < 0.9999999f) {
        ey = std::atan2(at(0, 2), at(2, 2));
        ez = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Gimbal lock: fold the z turn into y.
        ey = std::atan2(-at(2, 0), at(0, 0));
        ez = 0;
    }
    return {Repeat360(ex * kRadToDeg), Repeat360(ey * kRadToDeg), Repeat360(ez * kRadToDeg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f == Vector3{}) return Identity();
    Vector3 r = Cross(up, f).Normalized();
    if (r == Vector3{}) {
        // up parallel to forward: pick any right that is perpendicular.
        r = Cross(std::fabs(f.y) < 0.9f ? Vector3::Up() : Vector3::Forward(), f).Normalized();
    }
    Vector3 u = Cross(f, r);
    glm::mat3 m(ToGlm(r), ToGlm(u), ToGlm(f));  // columns: right, up, forward
    return FromGlm(glm::normalize(glm::quat_cast(m)));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.Normalized(), b = to.Normalized();
    if (a == Vector3{} || b == Vector3{}) return Identity();
    float angle = Angle(a, b);
    Vector3 axis = Cross(a, b);
    if (axis.SqrMagnitude() < 1e-12f) {
        // A vanishing cross product means equal or opposite directions, and the dot product tells
        // them apart; opposite ones get a half turn about a perpendicular axis.
        if (Dot(a, b) > 0) return Identity();
        axis = Cross(a, std::fabs(a.x) < 0.9f ? Vector3::Right() : Vector3::Up());
    }
    return AngleAxis(angle, axis);
}

Quaternion Quaternion::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return Identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    // The product applies o first, then this rotation.
    return FromGlm(ToGlm(*this) * ToGlm(o));
}

Vector3 Quaternion::operator*(Vector3 v) const {
    return FromGlm(ToGlm(*this) * ToGlm(v));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    // The cut-off is about 0.16 degrees. Closer rotations count as equal, so RotateTowards returns
    // b for them and ApproxEqual accepts them at any non-negative tolerance.
    return d > 0.999999f ? 0.0f : 2.0f * std::acos(d) * kRadToDeg;
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    glm::quat qa = ToGlm(a), qb = ToGlm(b);
    // q and -q are the same rotation, so flipping one sign changes only which way round the
    // interpolation goes.
    if (glm::dot(qa, qb) < 0) qb = -qb;
    return FromGlm(glm::normalize(glm::slerp(qa, qb, t)));
}

Quaternion RotateTowards(const Quaternion& a, const Quaternion& b, float maxDegrees) {
    float angle = Angle(a, b);
    if (angle == 0) return b;
    // With 90 degrees between a and b and maxDegrees = 30, t is 1/3.
    return Slerp(a, b, std::min(1.0f, maxDegrees / angle));
}

bool ApproxEqual(const Quaternion& a, const Quaternion& b, float tolDeg) {
    return Angle(a, b) <= tolDeg;
}

}  // namespace korvel
