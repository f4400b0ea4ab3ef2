// The physics service: a world of bodies on Bullet, addressed by BodyId. Collider and
// rigid-body components map one to one onto its bodies and sync placements both ways around
// each Step; the game loop calls Step every fixed step (0.02 s of scaled time) and then hands
// out the step's events (PollEvent). The same world runs windowed and headless.
//
// Calls that name a stale or null id raise an EngineError, except DestroyBody (a no-op) and
// IsAlive. Main thread only; no call may be made from inside Step.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>

#include "engine/core/layers.h"
#include "engine/math/layer_mask.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/body_desc.h"
#include "engine/physics/body_id.h"
#include "engine/physics/collision_matrix.h"
#include "engine/physics/physics_events.h"

namespace korvel {

class PhysicsWorld {
  public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // ---- bodies ----
    BodyId CreateBody(const BodyDesc& desc);
    // At once: the body is gone for contacts and ray casts from this call on. Triggers it
    // was in (or bodies inside it, if it is a trigger) get a leave naming the survivor.
    void DestroyBody(BodyId id);
    bool IsAlive(BodyId id) const;
    int BodyCount() const;

    // A disabled body takes no part in contacts, triggers or ray casts; disabling one reports
    // leaves for its trigger overlaps.
    void SetEnabled(BodyId id, bool enabled);
    bool IsEnabled(BodyId id) const;

    BodyType GetType(BodyId id) const;
    void SetType(BodyId id, BodyType type);
    // The kinematic switch of a rigid body: Dynamic <-> Kinematic. A body switched back to
    // dynamic starts at rest. Ignored for static bodies.
    void SetKinematic(BodyId id, bool kinematic);
    bool IsKinematic(BodyId id) const;
    void SetTrigger(BodyId id, bool trigger);
    bool IsTrigger(BodyId id) const;
    void SetMass(BodyId id, float kg);
    float GetMass(BodyId id) const;
    void SetUseGravity(BodyId id, bool useGravity);

    int GetLayer(BodyId id) const;
    void SetLayer(BodyId id, int layer);  // 0..31, else an EngineError
    std::uint64_t GetUserValue(BodyId id) const;
    void SetUserValue(BodyId id, std::uint64_t value);

    // Replaces the shape (a changed mesh, a resized box); the body keeps its placement,
    // velocities and overlaps that still hold.
    void SetShape(BodyId id, const Shape& shape);
    // Rewrites a block of a height-field shape: `width` columns by `height` rows starting at
    // (column, row), values row by row in metres. The part of the block outside the grid is
    // left out. An EngineError if the body carries no height field or values is too short.
    void SetHeights(BodyId id, int column, int row, int width, int height,
                    std::span<const float> values);

    // ---- placement and motion (world space; angular velocity in degrees per second) ----
    Vector3 GetPosition(BodyId id) const;
    Quaternion GetRotation(BodyId id) const;
    // Teleports: no velocity is derived from the jump.
    void SetPosition(BodyId id, Vector3 position);
    void SetRotation(BodyId id, Quaternion rotation);
    void SetPose(BodyId id, Vector3 position, Quaternion rotation);
    // For kinematic bodies: reach this pose by the end of the next step, sweeping the bodies
    // in the way (their velocity is derived from the move). Other kinds teleport.
    void MoveKinematic(BodyId id, Vector3 position, Quaternion rotation);
    Vector3 GetLinearVelocity(BodyId id) const;
    void SetLinearVelocity(BodyId id, Vector3 velocity);
    Vector3 GetAngularVelocity(BodyId id) const;
    void SetAngularVelocity(BodyId id, Vector3 degreesPerSecond);
    // Force in newtons for the next step; impulse in newton seconds, now. Dynamic bodies only.
    void AddForce(BodyId id, Vector3 force);
    void AddImpulse(BodyId id, Vector3 impulse);

    // ---- layers ----
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    const CollisionMatrix& Matrix() const;

    // ---- stepping and events ----
    void SetGravity(Vector3 gravity);
    Vector3 Gravity() const;
    // One fixed step of dt seconds (nothing for dt <= 0), then the step's events are queued:
    // collision begins, trigger enters, stays and leaves, each group in the order the bodies
    // were created. Events left unread from the previous step are dropped.
    void Step(float dt);
    // The next queued event, skipping those that name a body destroyed since; false when
    // none is left. Handlers may destroy or disable bodies between calls.
    bool PollEvent(PhysicsEvent& event);

    // ---- queries ----
    // The nearest hit along the ray within maxDistance (infinity allowed) on a layer of the
    // mask; disabled and destroyed bodies are never hit. A zero direction hits nothing.
    std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      LayerMask mask = Layers::DefaultRaycastMask(),
                                      bool hitTriggers = true) const;

    struct Impl;
    Impl& impl() { return *impl_; }

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace korvel
