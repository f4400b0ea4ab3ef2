// Collider and rigid-body components: what puts a scene object into the physics world. Each
// live collider has one body there (made by the PhysicsSystem, engine/physics/physics_system.h).
// Without a rigid body on its object a collider is static (it follows its placement when
// moved by hand); with one on its object or above it, the first solid box, sphere or capsule
// of the rigid body's own object carries the body's mass and motion, and every other collider
// below the rigid body follows it as a kinematic body that never touches it.
//
// Field changes (size, radius, isTrigger, mass, isKinematic, velocity...) are applied before
// the next physics step; the setters below apply at once.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/list.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/mesh/mesh.h"
#include "engine/physics/body_id.h"
#include "engine/physics/shapes.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace korvel {

class RigidBody;

// What a shape was built from; the body's shape is rebuilt when it changes.
struct ShapeKey {
    std::array<float, 10> values{};
    const void* source = nullptr;  // a mesh, for mesh colliders
    std::uint32_t version = 0;
    std::size_t count = 0;
    // Bit for bit, so that a NaN field is the same key step after step.
    bool operator==(const ShapeKey& o) const {
        return std::memcmp(values.data(), o.values.data(), sizeof(values)) == 0 &&
               source == o.source && version == o.version && count == o.count;
    }
};

class Collider : public Component {
  public:
    Collider() = default;
    // A copy takes the fields only: it gets a body of its own when it comes alive.
    Collider(const Collider& other)
        : Component(other), isTrigger(other.isTrigger), isStatic(other.isStatic) {}

    // A trigger volume reports bodies entering, staying and leaving and blocks nothing.
    bool isTrigger = false;
    // Never moves nor changes (the generated city): once its body is made the physics system
    // no longer looks at it step by step. Without effect under a rigid body. Change such a
    // collider through SetStatic (SetStatic(true) again takes in its placement and fields).
    bool isStatic = false;

    // The body in the physics world while the collider is live; the null id otherwise.
    BodyId body() const { return body_; }
    // The rigid body that moves this collider: the nearest live one on its object or above
    // it, or null.
    RigidBody* attachedRigidBody() const;

    void SetTrigger(bool trigger);
    // Marks the collider static or not and tells the physics system at once.
    void SetStatic(bool on);

    // The shape in the object's own axes for an object of world scale `scale`.
    virtual Shape MakeShape(Vector3 scale) const = 0;
    virtual ShapeKey Key(Vector3 scale) const = 0;
    // False when the collider cannot have a body (a mesh collider without a mesh).
    virtual bool HasShape() const { return true; }
    // False for concave shapes (meshes, terrain): they never carry a rigid body's motion and
    // only follow it, as kinematic bodies.
    virtual bool CanBeMoved() const { return true; }

  private:
    friend class PhysicsSystem;
    friend class RigidBody;
    BodyId body_;
    ShapeKey appliedKey_;  // the shape the body carries (or that failed to build)
    bool shapeFailed_ = false;
    bool syncFailed_ = false;  // the placement or a value could not be given to the body
    bool appliedTrigger_ = false;
    bool main_ = false;           // the body carries its rigid body's values
    bool settledStatic_ = false;  // a static body whose kind the system has checked
    int appliedLayer_ = -1;       // the layer the body carries
    // The rigid body found for a root object's collider, and the system's epoch then.
    Handle rigidBody_;
    std::uint64_t rigidBodyEpoch_ = 0;
    // The placement the body was last put at or read back from.
    Vector3 syncedPosition_;
    Quaternion syncedRotation_;
};

class BoxCollider : public Collider {
  public:
    Vector3 center;         // in the object's axes, metres before scale
    Vector3 size{1, 1, 1};  // whole edge lengths

    Shape MakeShape(Vector3 scale) const override;
    ShapeKey Key(Vector3 scale) const override;
    static void Describe(Fields<BoxCollider>& f);
};

class SphereCollider : public Collider {
  public:
    Vector3 center;
    float radius = 0.5f;  // scaled by the largest axis of the object's scale

    Shape MakeShape(Vector3 scale) const override;
    ShapeKey Key(Vector3 scale) const override;
    static void Describe(Fields<SphereCollider>& f);
};

// Upright along the object's y axis.
class CapsuleCollider : public Collider {
  public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;  // whole length, caps included

    Shape MakeShape(Vector3 scale) const override;
    ShapeKey Key(Vector3 scale) const override;
    static void Describe(Fields<CapsuleCollider>& f);
};

// A triangle mesh (static or kinematic objects and triggers). The shape is rebuilt when a
// different mesh is set or the mesh is marked changed (Mesh::MarkChanged).
class MeshCollider : public Collider {
  public:
    std::shared_ptr<const Mesh> mesh;

    // Sets the mesh; a live collider without a body gets it at once (its shape tree is built
    // here, not at the next step), so code raising many under a time budget pays for them
    // where it measures.
    void SetMesh(std::shared_ptr<const Mesh> m);
    bool HasShape() const override;
    bool CanBeMoved() const override { return false; }
    Shape MakeShape(Vector3 scale) const override;
    ShapeKey Key(Vector3 scale) const override;
    static void Describe(Fields<MeshCollider>& f);

  private:
    mutable ShapeKey checked_;  // the mesh whose indices were last checked
    mutable bool checkedValid_ = false;
};

// A terrain's height map: `resolution` x `resolution` samples over size.x by size.z metres,
// the first sample at the object's position; heights are normalised (0 is the object's y,
// 1 is y + size.y). The body follows every block written with SetHeights; `heights` edited
// directly reaches the body only when the grid is rebuilt (a new resolution, size or count).
class TerrainCollider : public Collider {
  public:
    int resolution = 33;
    Vector3 size{100, 20, 100};
    List<float> heights;  // row by row (index = row * resolution + column); 0 where short

    // A block of `width` columns by `height` rows at (column, row), as rows of samples.
    // Samples outside the map read as 0.
    std::vector<std::vector<float>> GetHeights(int column, int row, int width, int height) const;
    // Writes the block (rows of samples) at (column, row); samples outside the map are left
    // out. The body picks the change up at once.
    void SetHeights(int column, int row, const std::vector<std::vector<float>>& block);
    // The normalised height at a sample, 0 outside the map.
    float HeightAt(int column, int row) const;
    // Counts the blocks written with SetHeights, so a renderer can tell when to rebuild.
    std::uint32_t heightsVersion() const { return heightsVersion_; }

    bool HasShape() const override;
    bool CanBeMoved() const override { return false; }
    Shape MakeShape(Vector3 scale) const override;
    ShapeKey Key(Vector3 scale) const override;
    static void Describe(Fields<TerrainCollider>& f);

  private:
    void Normalise();
    std::uint32_t heightsVersion_ = 0;
};

// Reported to both objects when two solid colliders start touching.
struct Collision {
    Collider* collider = nullptr;  // the other object's collider, never null
    Vector3 point;                 // a contact point, world
    Vector3 normal;                // unit, pointing from the other collider towards this one
    Vector3 relativeVelocity;      // the other's velocity minus this one's, before the contact

    Collider& other() const { return *collider; }
};

// Mass and motion for the colliders of its object and below it. Velocities are read back after
// every physics step; values written to them are given to the body before the next one. Drag
// values are fractions of the velocity lost per second.
class RigidBody : public Component {
  public:
    RigidBody() = default;
    // A copy takes the fields only.
    RigidBody(const RigidBody& o)
        : Component(o),
          mass(o.mass),
          isKinematic(o.isKinematic),
          useGravity(o.useGravity),
          drag(o.drag),
          angularDrag(o.angularDrag),
          velocity(o.velocity),
          angularVelocity(o.angularVelocity) {}

    float mass = 1;            // kg
    bool isKinematic = false;  // moved by its placement only, not by physics
    bool useGravity = true;
    float drag = 0;  // fraction of velocity lost per second
    float angularDrag = 0.05f;
    Vector3 velocity;         // m/s, world
    Vector3 angularVelocity;  // degrees per second, world

    // The body of the collider that carries this rigid body (the first solid box, sphere or
    // capsule of its object, else the first such trigger); null while there is none.
    BodyId body() const;
    Collider* mainCollider() const;

    // At once (not only before the next step).
    void SetKinematic(bool kinematic);
    void SetVelocity(Vector3 v);
    void SetAngularVelocity(Vector3 degreesPerSecond);
    void AddForce(Vector3 newtons);
    void AddImpulse(Vector3 newtonSeconds);
    // Puts the body where the object's placement is now (a teleport, velocities kept).
    void MoveToPlacement();
    // The body's velocity at the start of the last step and of the one before: a contact
    // that begins may have been slowed by the solver for a step already.
    Vector3 velocityBeforeStep() const { return preStepVelocity_; }
    Vector3 velocityStepBefore() const { return earlierVelocity_; }

    static void Describe(Fields<RigidBody>& f);

  private:
    friend class PhysicsSystem;
    // What the body was last given or read back, to tell the fields' changes from physics'.
    Vector3 syncedVelocity_, syncedAngular_;
    Vector3 preStepVelocity_, earlierVelocity_;
    float appliedMass_ = 0;
    bool appliedGravity_ = true;
    float appliedDrag_ = 0, appliedAngularDrag_ = 0;
};

// Adds the collider and rigid-body types to the table of component types.
void RegisterPhysicsComponents();

}  // namespace korvel
