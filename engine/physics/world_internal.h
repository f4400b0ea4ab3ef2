// Internal to engine/physics: the Bullet side of PhysicsWorld (its bodies, the pair
// bookkeeping behind the events, the queue of events) shared by the world's source files and
// the raycast vehicle. Nothing outside engine/physics includes it.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/layer_mask.h"
#include "engine/physics/body_desc.h"
#include "engine/physics/body_id.h"
#include "engine/physics/bullet_shape.h"
#include "engine/physics/collision_matrix.h"
#include "engine/physics/physics_events.h"
#include "engine/physics/physics_world.h"

namespace korvel::physics_detail {

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
// Our frame is left-handed and Bullet's formulas are handedness-free: the components of
// positions and quaternions pass through unchanged.
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

struct BodyData {
    BodyId id;
    std::uint64_t serial = 0;  // creation order; sorts events
    BodyType type = BodyType::Static;
    bool trigger = false;
    bool enabled = true;
    bool inWorld = false;
    bool broadphaseOnly = false;  // a static body kept out of Bullet's object list (see AddToWorld)
    bool useGravity = true;
    bool neverSleep = false;  // a vehicle chassis: Bullet must not put it to sleep
    float mass = 1;
    int layer = 0;
    std::uint64_t userValue = 0;
    std::unique_ptr<BulletShape> shape;
    std::unique_ptr<btRigidBody> body;
};

inline BodyData* DataOf(const btCollisionObject* o) {
    return o ? static_cast<BodyData*>(o->getUserPointer()) : nullptr;
}

// Told when a body goes away, so that what refers to its Bullet body (a vehicle) lets go.
class BodyObserver {
  public:
    virtual ~BodyObserver() = default;
    virtual void OnBodyDestroyed(BodyId id) = 0;
    virtual void OnWorldDestroyed() = 0;
};

// Two bodies that touched at the end of the last step (`a` ordered as in PhysicsEvent).
struct TrackedPair {
    std::uint64_t serialA = 0, serialB = 0;
    BodyId a, b;
    bool trigger = false;
    auto Key() const { return std::pair(serialA, serialB); }
};

struct QueuedEvent {
    PhysicsEvent event;
    bool dead = false;
};

// Ray filter shared by queries and the vehicle's wheel rays.
struct RayFilter {
    LayerMask mask = LayerMask::Everything();
    bool hitTriggers = true;
    const btCollisionObject* exclude = nullptr;
    // When set, only bodies whose layer collides with this one under the matrix.
    int collideWithLayer = -1;
};

struct RayResult {
    bool hit = false;
    btVector3 point, normal;
    float fraction = 1;
    const btCollisionObject* object = nullptr;
};

}  // namespace korvel::physics_detail

namespace korvel {

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    physics_detail::BodyData* Find(BodyId id) const;
    physics_detail::BodyData& Get(BodyId id) const;  // EngineError when stale

    void AddToWorld(physics_detail::BodyData& d);
    void RemoveFromWorld(physics_detail::BodyData& d);
    void AddStaticToBroadphase(physics_detail::BodyData& d);
    void Detach(physics_detail::BodyData& d);  // RemoveFromWorld without waking neighbours
    // Rebuilds Bullet's flags, mass and collision filter after a change of kind or layer.
    void ApplyKind(physics_detail::BodyData& d);
    void WakeTouching(const btCollisionObject* o);
    // Ends every tracked pair of the body, queueing leaves for its trigger overlaps; the
    // body's side is nulled when it is being destroyed.
    void DropPairs(const physics_detail::BodyData& d, bool destroyed);
    void CollectEvents();
    physics_detail::RayResult CastRay(const btVector3& from, const btVector3& to,
                                      const physics_detail::RayFilter& filter) const;
    // Bullet's rayTest with boxes crossed exactly (see box_ray.h); every ray of the engine
    // goes through it: queries, scene ray casts and the vehicles' wheels.
    void RayTest(const btVector3& from, const btVector3& to,
                 btCollisionWorld::RayResultCallback& cb) const;

    CollisionMatrix matrix;
    struct OverlapFilter : btOverlapFilterCallback {
        const CollisionMatrix* matrix = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    } overlapFilter;

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    struct Slot {
        std::uint32_t generation = 0;
        std::unique_ptr<physics_detail::BodyData> data;
    };
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    std::uint64_t nextSerial = 1;
    int bodyCount = 0;

    std::vector<physics_detail::TrackedPair> pairs;  // sorted by Key()
    std::vector<physics_detail::QueuedEvent> events;
    std::size_t cursor = 0;    // next event to hand out
    std::size_t batchEnd = 0;  // end of the last step's events

    std::vector<physics_detail::BodyObserver*> observers;
};

}  // namespace korvel
