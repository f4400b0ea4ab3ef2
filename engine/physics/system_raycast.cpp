// Ray casts of the scene: only collider bodies count, and the layer tested is the one their
// object has now (a layer changed this frame counts at once, not from the next step).
#include <cmath>
#include <limits>

#include "engine/core/time.h"
#include "engine/physics/box_ray.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/world_internal.h"

namespace korvel {

using physics_detail::DataOf;
using physics_detail::ExitDistance;
using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {

struct ColliderRay : btCollisionWorld::ClosestRayResultCallback {
    ColliderRay(const btVector3& from, const btVector3& to, const PhysicsSystem& s, LayerMask m)
        : ClosestRayResultCallback(from, to), system(s), mask(m) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* d = DataOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!d || !d->inWorld) return false;
        const Collider* c = system.ColliderOf(d->id);
        return c && mask.Contains(c->object().layer());
    }

    const PhysicsSystem& system;
    LayerMask mask;
};

}  // namespace

std::optional<RayHit> PhysicsSystem::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                             LayerMask mask) {
    const Vector3 dir = direction.Normalized();
    if (!IsFinite(origin) || dir == Vector3{} || std::isnan(maxDistance) || maxDistance <= 0 ||
        world_.BodyCount() == 0)
        return std::nullopt;
    if (Time::frameCount() != placementsSyncedFrame_) SyncPlacements();
    PhysicsWorld::Impl& w = world_.impl();
    // Bullet needs an end point: beyond the box around every body there is nothing to hit.
    btVector3 lo, hi;
    w.broadphase.getBroadphaseAabb(lo, hi);
    const Vector3 margin(1, 1, 1);
    const float exit = ExitDistance(origin, dir, FromBt(lo) - margin, FromBt(hi) + margin);
    const float length = std::min(maxDistance, exit);
    if (!(length > 0)) return std::nullopt;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    ColliderRay cb(from, to, *this, mask);
    w.RayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    RayHit hit;
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = FromBt(cb.m_hitNormalWorld.safeNormalize());
    hit.collider = ColliderOf(DataOf(cb.m_collisionObject)->id);
    return hit.collider ? std::optional<RayHit>(hit) : std::nullopt;
}

}  // namespace korvel
