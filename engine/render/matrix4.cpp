/*
 * Builds, multiplies, applies and inverts column-major matrices. Products and point transforms are
 * written out by hand, while inverse and transpose go through glm, whose matrices have the same
 * memory layout, so converting is a plain copy of sixteen floats. In a * b, a vector meets b first
 * and then a.
 */
#include "engine/render/matrix4.h"

#include <cmath>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace korvel {

namespace {
glm::mat4 ToGlm(const Matrix4& a) {
    return glm::make_mat4(a.m);
}
Matrix4 FromGlm(const glm::mat4& g) {
    Matrix4 r;
    std::memcpy(r.m, glm::value_ptr(g), sizeof r.m);
    return r;
}
}  // namespace

// The first three columns are the scaled axes after rotation, the fourth is the position. With no
// rotation, scale x 2 and position x 5, a point at x = 1 lands at 2 + 5 = 7.
Matrix4 Matrix4::TRS(Vector3 p, const Quaternion& q, Vector3 s) {
    Vector3 right = q * Vector3{s.x, 0, 0};
    Vector3 up = q * Vector3{0, s.y, 0};
    Vector3 forward = q * Vector3{0, 0, s.z};
    Matrix4 r;
    r.m[0] = right.x, r.m[1] = right.y, r.m[2] = right.z, r.m[3] = 0;
    r.m[4] = up.x, r.m[5] = up.y, r.m[6] = up.z, r.m[7] = 0;
    r.m[8] = forward.x, r.m[9] = forward.y, r.m[10] = forward.z, r.m[11] = 0;
    r.m[12] = p.x, r.m[13] = p.y, r.m[14] = p.z, r.m[15] = 1;
    return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, c);
            r.at(row, c) = sum;
        }
    return r;
}

Vector4 Matrix4::operator*(Vector4 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Vector3 Matrix4::MultiplyPoint(Vector3 p) const {
    // The w of 1 lets the translation column take part.
    Vector4 r = *this * Vector4{p.x, p.y, p.z, 1};
    if (r.w == 0) return {r.x, r.y, r.z};
    return {r.x / r.w, r.y / r.w, r.z / r.w};
}

Vector3 Matrix4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the fourth column, so moving an object does not change its directions; the result is
// not normalised.
Vector3 Matrix4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4 Matrix4::Inverse() const {
    glm::mat4 g = ToGlm(*this);
    float det = glm::determinant(g);
    // The test is on the determinant, so very small scales count as singular too: a uniform scale
    // of 1e-11 gives about 1e-33 and returns the identity.
    if (!std::isfinite(det) || std::fabs(det) < 1e-30f) return Identity();
    return FromGlm(glm::inverse(g));
}

Matrix4 Matrix4::Transpose() const {
    return FromGlm(glm::transpose(ToGlm(*this)));
}

// Exact comparison without a tolerance; a NaN element makes a matrix unequal even to itself.
bool Matrix4::operator==(const Matrix4& o) const {
    for (int i = 0; i < 16; ++i)
        if (m[i] != o.m[i]) return false;
    return true;
}

}  // namespace korvel
