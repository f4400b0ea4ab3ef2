// A point or direction in world space (metres; y up, z forward, left-handed).
// Value type used by every layer; angles are in degrees.
#pragma once

#include <cmath>

namespace korvel {

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr Vector3& operator/=(float s) { return *this = *this / s; }
    // Exact component equality; use ApproxEqual for tolerant comparison.
    constexpr bool operator==(const Vector3&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    // Unit vector in the same direction; the zero vector when shorter than 1e-5.
    Vector3 Normalized() const;
};

constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

constexpr float Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vector3 Scale(Vector3 a, Vector3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float Distance(Vector3 a, Vector3 b) {
    return (a - b).Magnitude();
}
inline bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// t is limited to [0, 1].
Vector3 Lerp(Vector3 a, Vector3 b, float t);
Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
// Moves a towards b by at most maxStep metres, never past b.
Vector3 MoveTowards(Vector3 a, Vector3 b, float maxStep);
// Spherical interpolation of vectors (t limited to [0, 1]): the direction turns from a towards b
// by the fraction t of the angle between them, the length moves linearly.
Vector3 Slerp(Vector3 a, Vector3 b, float t);
// Unsigned angle between two directions, degrees in [0, 180]; 0 when either is (nearly) zero.
float Angle(Vector3 a, Vector3 b);
// Angle from a to b, signed by the turn about axis (positive: clockwise looking down the axis).
float SignedAngle(Vector3 a, Vector3 b, Vector3 axis);
Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
Vector3 Min(Vector3 a, Vector3 b);
Vector3 Max(Vector3 a, Vector3 b);
// Per-component comparison within an absolute tolerance.
bool ApproxEqual(Vector3 a, Vector3 b, float tolerance = 1e-5f);

}  // namespace korvel
