// A 4x4 float matrix for world, view and projection transforms. Column-major, as OpenGL
// takes it (m[column * 4 + row]); points are column vectors multiplied on the right.
// Used by the camera maths, the frame description and both renderer backends.
#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace korvel {

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
};

struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 Identity() { return {}; }
    // Scale first, then rotation, then translation: the placement of an object.
    static Matrix4 TRS(Vector3 position, const Quaternion& rotation, Vector3 scale);

    float& at(int row, int column) { return m[column * 4 + row]; }
    float at(int row, int column) const { return m[column * 4 + row]; }

    Matrix4 operator*(const Matrix4& o) const;
    Vector4 operator*(Vector4 v) const;
    // Full transform with the perspective divide (w of 0 leaves the point undivided).
    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine transform of a point (ignores the bottom row).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    // Rotation and scale only.
    Vector3 MultiplyVector(Vector3 v) const;
    // The inverse; a singular matrix gives the identity.
    Matrix4 Inverse() const;
    Matrix4 Transpose() const;
    bool operator==(const Matrix4& o) const;
};

}  // namespace korvel
