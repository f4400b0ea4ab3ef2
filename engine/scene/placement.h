// Placement: an object's position, rotation and scale relative to its parent, and the world
// placement derived from them. Every scene object has exactly one, reached by
// SceneObject::placement(). Angles are degrees, Euler order z, then x, then y.
#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace korvel {

class SceneObject;

enum class Space { Self, World };

class Placement {
  public:
    explicit Placement(SceneObject& owner) : owner_(&owner) {}

    SceneObject& object() const { return *owner_; }
    Placement* parent() const;

    // Relative to the parent.
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    void SetLocalRotation(const Quaternion& q) { localRotation_ = q.Normalized(); }
    void SetLocalScale(Vector3 s) { localScale_ = s; }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    // In the world.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;  // product of the scales up the chain
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetPosition(Vector3 world);
    void SetRotation(const Quaternion& world);
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(Vector3 p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    Vector3 right() const { return rotation() * Vector3::Right(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }

    // Turns so that forward points at target and up is as close to worldUp as it can be.
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::Up());
    void Translate(Vector3 delta, Space space = Space::Self);
    // Euler degrees, z then x then y, about own axes (Self) or world axes (World).
    void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space space = Space::Self);

    // Local point of this placement to world and back (scale, rotation, translation).
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return rotation().Inverse() * world; }

  private:
    SceneObject* owner_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
};

}  // namespace korvel
