/*
 * Derives world position, rotation and scale from the local values of an object and its parents,
 * and converts world values back to local ones when they are set. Nothing is cached here, so a
 * change to a parent shows in the next query, and each query costs time in proportion to the depth
 * of the hierarchy.
 */
#include "engine/scene/placement.h"

#include "engine/scene/scene_object.h"

namespace korvel {

namespace {
Vector3 Divide(Vector3 a, Vector3 s) {
    // An axis scaled to 0 cannot be inverted, so it yields 0 instead of infinity or NaN.
    auto safe = [](float v) { return v == 0 ? 0.0f : 1.0f / v; };
    return {a.x * safe(s.x), a.y * safe(s.y), a.z * safe(s.z)};
}
}  // namespace

Placement* Placement::parent() const {
    SceneObject* p = owner_->parent();
    return p ? &p->placement() : nullptr;
}

Vector3 Placement::TransformPoint(Vector3 local) const {
    Vector3 p = localPosition_ + localRotation_ * Scale(localScale_, local);
    const Placement* par = parent();
    return par ? par->TransformPoint(p) : p;
}

Vector3 Placement::InverseTransformPoint(Vector3 world) const {
    const Placement* par = parent();
    // Undoes TransformPoint in reverse order: the outermost parent first, then this object's
    // translation, rotation and scale.
    Vector3 p = par ? par->InverseTransformPoint(world) : world;
    return Divide(localRotation_.Inverse() * (p - localPosition_), localScale_);
}

Vector3 Placement::position() const {
    const Placement* par = parent();
    return par ? par->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Placement::rotation() const {
    const Placement* par = parent();
    return par ? par->rotation() * localRotation_ : localRotation_;
}

Vector3 Placement::lossyScale() const {
    const Placement* par = parent();
    // Rotations between levels are left out, so the result is only approximate under a rotated
    // parent with uneven scale.
    return par ? Scale(par->lossyScale(), localScale_) : localScale_;
}

void Placement::SetPosition(Vector3 world) {
    const Placement* par = parent();
    localPosition_ = par ? par->InverseTransformPoint(world) : world;
}

void Placement::SetRotation(const Quaternion& world) {
    const Placement* par = parent();
    // Solves parent * local = world for local. Normalizing keeps rounding errors from building up
    // over repeated turns.
    localRotation_ = (par ? par->rotation().Inverse() * world : world).Normalized();
}

void Placement::SetPositionAndRotation(Vector3 p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

void Placement::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 d = target - position();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (d.Normalized() == Vector3{}) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Placement::Translate(Vector3 delta, Space space) {
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Placement::Rotate(Vector3 euler, Space space) {
    Quaternion q = Quaternion::Euler(euler);
    // Multiplying on the right turns about the object's own axes and needs no parent. A world turn
    // goes on the left of the world rotation and is then converted back to local.
    if (space == Space::Self)
        localRotation_ = (localRotation_ * q).Normalized();
    else
        SetRotation(q * rotation());
}

void Placement::Rotate(Vector3 axis, float degrees, Space space) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    if (space == Space::Self)
        localRotation_ = (localRotation_ * q).Normalized();
    else
        SetRotation(q * rotation());
}

}  // namespace korvel
