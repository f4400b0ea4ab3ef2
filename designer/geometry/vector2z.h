// A point or vector of the horizontal plane (world x and z, metres). The city and road-graph
// classes use it for footprints, lots and the ear clipper; arithmetic works per component.
#pragma once

#include "engine/math/scalar.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace korvel {

struct Vector2z {
    float x = 0, z = 0;

    constexpr Vector2z() = default;
    constexpr Vector2z(float _x, float _z) : x(_x), z(_z) {}
    // A 2-vector's second component is taken as z.
    constexpr explicit Vector2z(Vector2 v) : x(v.x), z(v.y) {}
    // Drops the height.
    constexpr explicit Vector2z(Vector3 v) : x(v.x), z(v.z) {}

    static constexpr Vector2z zero() { return {0, 0}; }
    // a + (b - a) * t with t = val limited to [0, 1].
    static constexpr Vector2z Lerp(Vector2z a, Vector2z b, float val) {
        float t = Clamp01(val);
        return {a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t};
    }

    // The point on the ground plane (height 0); setting keeps only v.x and v.z.
    constexpr Vector3 vector3() const { return {x, 0, z}; }
    constexpr void SetVector3(Vector3 v) {
        x = v.x;
        z = v.z;
    }
    // (x, z) as a 2-vector; setting takes z from v.y.
    constexpr Vector2 vector2() const { return {x, z}; }
    constexpr void SetVector2(Vector2 v) {
        x = v.x;
        z = v.y;
    }
    // The second axis under its 2D name: reads and writes z.
    constexpr float y() const { return z; }
    constexpr void SetY(float value) { z = value; }

    constexpr Vector2z operator+(Vector2z o) const { return {x + o.x, z + o.z}; }
    constexpr Vector2z operator-(Vector2z o) const { return {x - o.x, z - o.z}; }
    constexpr Vector2z operator*(Vector2z o) const { return {x * o.x, z * o.z}; }
    constexpr Vector2z operator/(Vector2z o) const { return {x / o.x, z / o.z}; }
    constexpr bool operator==(const Vector2z&) const = default;
};

}  // namespace korvel
