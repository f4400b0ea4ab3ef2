// Ray casts against the physics world: layer masks, triggers on request, nearest hit; box
// bodies are crossed exactly, other shapes by the physics library.
#include <cmath>

#include "engine/physics/box_ray.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_internal.h"

namespace korvel {

using physics_detail::BodyData;
using physics_detail::DataOf;
using physics_detail::ExitDistance;
using physics_detail::FromBt;
using physics_detail::RayFilter;
using physics_detail::RayResult;
using physics_detail::ToBt;

namespace {

struct FilteredClosest : btCollisionWorld::ClosestRayResultCallback {
    FilteredClosest(const btVector3& from, const btVector3& to, const RayFilter& f,
                    const CollisionMatrix& m)
        : ClosestRayResultCallback(from, to), filter(f), matrix(m) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const BodyData* d = DataOf(o);
        if (!d || o == filter.exclude || !d->inWorld) return false;
        if (!filter.mask.Contains(d->layer)) return false;
        if (d->trigger && !filter.hitTriggers) return false;
        if (filter.collideWithLayer >= 0 && !matrix.Collides(filter.collideWithLayer, d->layer))
            return false;
        return true;
    }

    const RayFilter& filter;
    const CollisionMatrix& matrix;
};

// The box of a body whose shape is a box, or a compound holding just one box (a box off the
// body's origin), with the box's placement in the world; null for other shapes.
const btBoxShape* BoxOf(const btCollisionObject& o, btTransform& boxToWorld) {
    const btCollisionShape* shape = o.getCollisionShape();
    boxToWorld = o.getWorldTransform();
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (compound->getNumChildShapes() != 1) return nullptr;
        boxToWorld = boxToWorld * compound->getChildTransform(0);
        shape = compound->getChildShape(0);
    }
    return shape->getShapeType() == BOX_SHAPE_PROXYTYPE ? static_cast<const btBoxShape*>(shape)
                                                        : nullptr;
}

// Bullet's own broadphase walk along the ray (as btCollisionWorld::rayTest does it), with box
// bodies crossed exactly. Bullet's convex ray test converges iteratively: on a 400 m road its
// hits are millimetres off and its normals tilted, differently under each wheel, enough to
// steer a car off a straight line; around 2 km it misses the box altogether.
struct ExactRay : btBroadphaseRayCallback {
    ExactRay(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb)
        : from(from), to(to), result(cb) {
        fromT.setIdentity();
        fromT.setOrigin(from);
        toT.setIdentity();
        toT.setOrigin(to);
        const btVector3 dir = (to - from).normalized();
        for (int k = 0; k < 3; ++k) {
            m_rayDirectionInverse[k] = dir[k] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[k];
            m_signs[k] = m_rayDirectionInverse[k] < 0;
        }
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result.m_closestHitFraction == 0) return false;  // nothing can be nearer
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result.needsCollision(o->getBroadphaseHandle())) return true;
        btTransform boxToWorld;
        if (const btBoxShape* box = BoxOf(*o, boxToWorld)) {
            const auto e =
                physics_detail::EnterBox(boxToWorld.invXform(from), boxToWorld.invXform(to),
                                         box->getHalfExtentsWithMargin());
            if (e && e->fraction < result.m_closestHitFraction) {
                btCollisionWorld::LocalRayResult hit(o, nullptr, boxToWorld.getBasis() * e->normal,
                                                     e->fraction);
                result.addSingleResult(hit, true);
            }
            return true;
        }
        btCollisionWorld::rayTestSingle(fromT, toT, o, o->getCollisionShape(),
                                        o->getWorldTransform(), result);
        return true;
    }

    btVector3 from, to;
    btTransform fromT, toT;
    btCollisionWorld::RayResultCallback& result;
};

}  // namespace

void PhysicsWorld::Impl::RayTest(const btVector3& from, const btVector3& to,
                                 btCollisionWorld::RayResultCallback& cb) const {
    ExactRay ray(from, to, cb);
    // The walk only reads the tree, but Bullet's broadphase interface is not const.
    const_cast<btDbvtBroadphase&>(broadphase).rayTest(from, to, ray);
}

RayResult PhysicsWorld::Impl::CastRay(const btVector3& from, const btVector3& to,
                                      const RayFilter& filter) const {
    FilteredClosest cb(from, to, filter, matrix);
    RayTest(from, to, cb);
    RayResult r;
    if (!cb.hasHit()) return r;
    r.hit = true;
    r.fraction = cb.m_closestHitFraction;
    r.point = cb.m_hitPointWorld;
    r.normal = cb.m_hitNormalWorld.safeNormalize();
    r.object = cb.m_collisionObject;
    return r;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction,
                                                float maxDistance, LayerMask mask,
                                                bool hitTriggers) const {
    const Impl& w = *impl_;
    if (!(std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z)))
        return std::nullopt;
    Vector3 dir = direction.Normalized();
    if (dir == Vector3::Zero() || std::isnan(maxDistance) || maxDistance <= 0 || w.bodyCount == 0)
        return std::nullopt;
    // Bullet needs an end point: beyond the box around every body there is nothing to hit,
    // so a long or endless ray ends where it leaves that box.
    btVector3 lo, hi;
    w.broadphase.getBroadphaseAabb(lo, hi);
    const Vector3 margin(1, 1, 1);
    float exit = ExitDistance(origin, dir, FromBt(lo) - margin, FromBt(hi) + margin);
    if (exit < 0) return std::nullopt;
    const float length = std::min(maxDistance, exit);
    if (!(length > 0)) return std::nullopt;
    RayFilter filter;
    filter.mask = mask;
    filter.hitTriggers = hitTriggers;
    RayResult r = w.CastRay(ToBt(origin), ToBt(origin + dir * length), filter);
    if (!r.hit) return std::nullopt;
    const BodyData* d = DataOf(r.object);
    RaycastHit hit;
    hit.distance = r.fraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = FromBt(r.normal);
    hit.body = d->id;
    hit.userValue = d->userValue;
    return hit;
}

}  // namespace korvel
