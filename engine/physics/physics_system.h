// PhysicsSystem: the physics service of a running engine. It owns the PhysicsWorld, gives every
// live collider a body, moves bodies to their objects' placements before each fixed step and
// moves the objects of rigid bodies to their bodies after it, and hands the step's contacts to
// the components of both objects: OnCollisionBegin, then OnBodyEnter / OnBodyStay /
// OnBodyLeave. A collider that is destroyed, disabled or deactivated leaves the triggers it was
// in (and a trigger going away is left by the colliders in it) at once, with a leave reported
// to the objects that stay (on a scene load, to those that survive it; once the application
// quits, to nobody).
//
// Install it with InstallPhysics(engine) before the scene loads (colliders already live are
// picked up too). Components reach it through Physics:: queries (physics_queries.h).
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/engine.h"
#include "engine/scene/engine_system.h"
#include "engine/scene/scene.h"

namespace korvel {

class Collider;
class RigidBody;

class PhysicsSystem : public EngineSystem, public SceneListener {
  public:
    // Listens to `scene` from now on; the scene must outlive the system.
    explicit PhysicsSystem(Scene& scene);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // How a collider's body moves: on its own (static, placed by hand), as the body of a rigid
    // body, or carried along by a rigid body above it.
    enum class Role { Static, Main, Follower };

    PhysicsWorld& world() { return world_; }
    const PhysicsWorld& world() const { return world_; }
    Scene& scene() const { return *scene_; }

    // The live collider whose body this is, or null (bodies made by others, stale ids).
    Collider* ColliderOf(BodyId body) const;

    // The nearest collider along the ray whose object's layer (as it is now) is in the mask;
    // bodies that no collider owns are looked through. See Physics::Raycast.
    std::optional<RayHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                  LayerMask mask);

    // Puts the bodies that physics does not move (static ones, and rigid bodies moved by hand)
    // where their objects are now. Ray casts do it on their first call of a frame, so objects
    // moved on an earlier frame are found in place even when no physics step ran since (time
    // frozen, or a frame shorter than the step). Kinematic bodies wait for the next step, which
    // sweeps them there.
    void SyncPlacements();
    // Makes the body of a live collider of this system's scene that has none yet now, rather
    // than at the next step.
    void BuildBodyNow(Collider& c);

    // ---- EngineSystem ----
    void StepPhysics(Scene& scene, float step) override;
    void BeforeSceneClear(Scene& scene) override;

    // ---- SceneListener ----
    void OnComponentLive(Component& c) override;
    void OnComponentDead(Component& c) override;
    void OnComponentChanged(Component& c) override;
    void OnSceneGone() override { scene_ = nullptr; }

    // Static colliders whose bodies are in place and are no longer synced step by step.
    std::size_t settledCount() const { return settled_.size(); }

  private:
    struct TriggerPair {
        Handle trigger, other;  // colliders
        bool seen = false;      // reported by the world in the current step
    };

    void CreateBody(Collider& c);
    // Takes a static collider with its body in place out of the per-step sync; false when it
    // is not one.
    bool Settle(Collider& c, const RigidBody* rb);
    // Takes the body away; the triggers it was in (or the colliders in it) hear a leave.
    void DropBody(Collider& c);
    void EnforceRole(Collider& c);
    void EnforceRole(Collider& c, Role role, RigidBody* rb);
    // The collider's attachedRigidBody(), remembered for colliders of root objects.
    RigidBody* RigidBodyOf(Collider& c);
    void RefreshRoles(const SceneObject& top);
    void SyncIn();
    void SyncBody(Collider& c);
    void SyncOut();
    void DispatchEvents();
    void DispatchTrigger(Handle trigger, Handle other, PhysicsEventKind kind);
    void DispatchCollision(Collider& a, Collider& b, const PhysicsEvent& e);
    void Ignore(BodyId a, BodyId b);
    void ForgetIgnores(BodyId body);
    std::vector<Collider*> LiveColliders() const;

    Scene* scene_;
    PhysicsWorld world_;
    std::vector<Handle> colliders_;  // creation order; dead ones dropped lazily
    // Settled static colliders, by handle key: out of colliders_ and of the per-step sync.
    std::unordered_map<std::uint64_t, Handle> settled_;
    std::unordered_map<std::uint64_t, Handle> byBody_;
    std::vector<TriggerPair> pairs_;  // enter order
    std::vector<std::pair<BodyId, BodyId>> ignores_;
    // Moves whenever a rigid body comes alive or goes; colliders' remembered rigid bodies
    // from an earlier epoch are looked up again.
    std::uint64_t rigidBodyEpoch_ = 1;
    // The colliders (and their rigid bodies) whose bodies the current step moves.
    std::vector<std::pair<Handle, Handle>> moving_;
    // Set when SyncIn made bodies, refreshed roles, ran handlers or hit a refused value:
    // SyncOut then reads back every collider instead of moving_.
    bool scanAllOut_ = false;
    bool clearing_ = false;  // a scene load is clearing the old objects
    std::int64_t placementsSyncedFrame_ = -1;
};

// Adds a physics system to the engine (which owns it) and returns it.
PhysicsSystem& InstallPhysics(Engine& engine);

// The physics system and world of the running engine, or null when it has none.
PhysicsSystem* CurrentPhysicsSystem();
PhysicsWorld* CurrentPhysicsWorld();

}  // namespace korvel
