// A rotation as a unit quaternion (x, y, z, w). Euler angles (x, y, z) in degrees turn about
// z first, then x, then y; angles read back lie in [0, 360). Seen from above, a positive turn
// about y is clockwise (from +z towards +x).
#pragma once

#include "engine/math/vector3.h"

namespace korvel {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    static Quaternion Euler(Vector3 degrees);
    static Quaternion Euler(float x, float y, float z) { return Euler({x, y, z}); }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Rotation whose forward (+z) is `forward` and whose up is as close to `up` as it can be.
    // A zero forward gives the identity.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    // The shortest rotation that carries direction `from` onto direction `to`.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    Vector3 EulerAngles() const;
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Quaternion Normalized() const;

    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(Vector3 v) const;
    constexpr bool operator==(const Quaternion&) const = default;
};

constexpr float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
// Degrees between two rotations: 0 when |dot| (limited to 1) exceeds 0.999999, else
// 2 acos(|dot|).
float Angle(const Quaternion& a, const Quaternion& b);
// Spherical interpolation along the shorter arc; t limited to [0, 1].
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
inline bool IsFinite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
// Turns a towards b by at most maxDegrees.
Quaternion RotateTowards(const Quaternion& a, const Quaternion& b, float maxDegrees);
bool ApproxEqual(const Quaternion& a, const Quaternion& b, float toleranceDegrees = 1e-3f);

}  // namespace korvel
