// Bodies of the physics world: creation, destruction, kinds, shapes, placement and motion.
#include "engine/physics/physics_world.h"

#include <cmath>
#include <string>

#include "engine/core/engine_error.h"
#include "engine/math/scalar.h"
#include "engine/physics/world_internal.h"

namespace korvel {

using physics_detail::BodyData;
using physics_detail::BulletShape;
using physics_detail::DataOf;
using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {

// Callers run this before touching any state, so a bad layer raises an error and leaves the body
// and the matrix as they were.
void CheckLayer(int layer) {
    if (layer < 0 || layer > 31)
        ThrowEngineError("physics layer " + std::to_string(layer) + " is outside 0..31");
}
// The test is written so that NaN fails it as well. Zero is refused because Bullet reads a zero
// mass as "does not move", which here is the job of BodyType.
void CheckMass(float kg) {
    if (!(std::isfinite(kg) && kg > 0))
        ThrowEngineError("a body's mass must be a positive number of kilograms");
}
void CheckVector(Vector3 v, const char* what) {
    if (!IsFinite(v)) ThrowEngineError(std::string(what) + " is not finite");
}
// Normalizing matters because Bullet turns the quaternion into a rotation matrix. The checks throw
// before the caller has written anything, so a refused pose leaves the old one in place.
btTransform MakeTransform(Vector3 position, const Quaternion& rotation) {
    CheckVector(position, "body position");
    if (!IsFinite(rotation)) ThrowEngineError("body rotation is not finite");
    return btTransform(ToBt(rotation.Normalized()), ToBt(position));
}
// Fraction lost per second -> Bullet's damping, which is the same per-second fraction.
float Damping(float v) {
    // NaN and infinity mean no damping, and the rest is held to 0..1: 1.5 becomes 1, -0.2 becomes
    // 0.
    return std::isfinite(v) ? Clamp01(v) : 0.0f;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Impl

bool PhysicsWorld::Impl::OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                                btBroadphaseProxy* p1) const {
    // Once installed as the callback, this test replaces Bullet's own group and mask test for
    // pairs. The order of the cases matters: two static bodies are refused even when one is a
    // trigger, while a kinematic body does pair with a static trigger. A kinematic body and a
    // solid static one get no pair, as neither is dynamic.
    const BodyData* a = DataOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const BodyData* b = DataOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b || !matrix->Collides(a->layer, b->layer)) return false;
    const bool aStatic = a->type == BodyType::Static, bStatic = b->type == BodyType::Static;
    if (aStatic && bStatic) return false;
    // Triggers notice anything that moves; solid contacts need a dynamic body.
    if (a->trigger || b->trigger) return true;
    return a->type == BodyType::Dynamic || b->type == BodyType::Dynamic;
}

PhysicsWorld::Impl::Impl() {
    world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
    world->setGravity(btVector3(0, -9.81f, 0));
    // Static bodies keep their boxes until they are moved; moving one updates it.
    world->setForceUpdateAllAabbs(false);
    // The filter keeps a pointer to the matrix, so later matrix changes are seen by the filter
    // without setting it again. They affect new pairs only, which is why SetLayersCollide puts
    // bodies in afresh.
    overlapFilter.matrix = &matrix;
    world->getPairCache()->setOverlapFilterCallback(&overlapFilter);
}

PhysicsWorld::Impl::~Impl() {
    for (auto* o : observers) o->OnWorldDestroyed();
    observers.clear();
    for (auto& slot : slots)
        if (slot.data) Detach(*slot.data);
    // The bodies must be out of the world before this frees them, since Bullet holds plain
    // pointers to them. The loop above uses Detach instead of RemoveFromWorld because no neighbour
    // needs waking when the whole world goes.
    slots.clear();
    world.reset();
}

// Generation 0 marks the null id. A slot's generation rises each time it is reused, so an old id
// stops matching: with slot 3 destroyed at generation 1 and filled again at 2, {3, 1} finds
// nothing and {3, 2} finds the new body.
BodyData* PhysicsWorld::Impl::Find(BodyId id) const {
    if (id.generation == 0 || id.index >= slots.size()) return nullptr;
    const Slot& s = slots[id.index];
    return s.data && s.generation == id.generation ? s.data.get() : nullptr;
}

// The reference stays good until the body is destroyed, even if the slot table grows, because each
// slot holds its data through a pointer.
BodyData& PhysicsWorld::Impl::Get(BodyId id) const {
    BodyData* d = Find(id);
    if (!d) ThrowEngineError(id ? "the physics body no longer exists" : "no physics body given");
    return *d;
}

// Does nothing for a body that is already in or is disabled, so callers may call it without
// checking either. ApplyKind must have run first: addRigidBody reads the collision flags and the
// gravity flag it sets.
void PhysicsWorld::Impl::AddToWorld(BodyData& d) {
    if (d.inWorld || !d.enabled) return;
    if (d.type == BodyType::Static) {
        AddStaticToBroadphase(d);
    } else {
        world->addRigidBody(d.body.get());
        if (d.type == BodyType::Dynamic && !d.useGravity) d.body->setGravity(btVector3(0, 0, 0));
    }
    d.inWorld = true;
}

// Bullet walks its whole object list several times a step (kinematic state, islands,
// activation), static bodies included, so a city of static colliders would cost per step
// what it holds. A static body only needs its broadphase proxy: pairs, contacts, the solver
// and ray and contact queries all reach it through the proxy. So it gets one, set up as
// btDiscreteDynamicsWorld::addRigidBody sets up a static body, and stays off the list.
void PhysicsWorld::Impl::AddStaticToBroadphase(BodyData& d) {
    btRigidBody& b = *d.body;
    b.setActivationState(ISLAND_SLEEPING);
    b.setIslandTag(-1);  // what Bullet's island pass gives every static object
    b.setCompanionId(-2);
    b.setHitFraction(1);
    btVector3 lo, hi;
    b.getCollisionShape()->getAabb(b.getWorldTransform(), lo, hi);
    // The body itself is the proxy's client object, which is how the overlap filter gets from a
    // proxy to its BodyData.
    b.setBroadphaseHandle(broadphase.createProxy(
        lo, hi, b.getCollisionShape()->getShapeType(), &b, btBroadphaseProxy::StaticFilter,
        btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter, &dispatcher));
    // Tells Detach to undo this by hand, as the body was never given to addRigidBody.
    d.broadphaseOnly = true;
}

// Neighbours are woken first because they are found through the contact manifolds, and those
// disappear with the body's pairs in Detach.
void PhysicsWorld::Impl::RemoveFromWorld(BodyData& d) {
    if (!d.inWorld) return;
    WakeTouching(d.body.get());
    Detach(d);
}

void PhysicsWorld::Impl::Detach(BodyData& d) {
    if (!d.inWorld) return;
    if (d.broadphaseOnly) {
        btRigidBody& b = *d.body;
        if (btBroadphaseProxy* proxy = b.getBroadphaseHandle()) {
            // Pairs go before the proxy they refer to, and their cached contact data goes with
            // them. The handle is cleared last so that the body does not keep a pointer to a freed
            // proxy.
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
            broadphase.destroyProxy(proxy, &dispatcher);
            b.setBroadphaseHandle(nullptr);
        }
        d.broadphaseOnly = false;
    } else {
        world->removeRigidBody(d.body.get());
    }
    d.inWorld = false;
}

void PhysicsWorld::Impl::WakeTouching(const btCollisionObject* o) {
    // A sleeping body resting on this one would otherwise hang in the air once it is gone.
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        // The body may be on either side of a manifold; null means this manifold does not involve
        // it. The loop covers the manifolds of the whole world, so its cost grows with the number
        // of touching pairs, not with those of this body.
        const btCollisionObject* other =
            m->getBody0() == o ? m->getBody1() : (m->getBody1() == o ? m->getBody0() : nullptr);
        if (other) const_cast<btCollisionObject*>(other)->activate(true);
    }
}

// Rebuilds the Bullet side of a body (mass, flags, gravity, sleep state) from its BodyData. Call
// it after changing the type, trigger flag, gravity switch or shape, and before AddToWorld when
// the body has to go back in.
void PhysicsWorld::Impl::ApplyKind(BodyData& d) {
    btRigidBody& b = *d.body;
    const bool dynamic = d.type == BodyType::Dynamic;
    // setMassProps sets Bullet's static flag for a zero mass and clears it otherwise.
    b.setMassProps(dynamic ? d.mass : 0.0f,
                   dynamic ? d.shape->Inertia(d.mass) : btVector3(0, 0, 0));
    // The flags have to be read after setMassProps, which has just updated the static flag; a copy
    // taken earlier would undo that. A kinematic body has zero mass for Bullet and so carries the
    // static flag beside the kinematic one.
    int flags = b.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (d.type == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (d.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.setCollisionFlags(flags);
    // With this flag set, neither addRigidBody nor the world's setGravity hands the world's
    // gravity to the body.
    int rbFlags = b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    if (!d.useGravity) rbFlags |= BT_DISABLE_WORLD_GRAVITY;
    b.setFlags(rbFlags);
    // A body that becomes dynamic with gravity on gets it back from addRigidBody when it is put in
    // again.
    if (!dynamic || !d.useGravity) b.setGravity(btVector3(0, 0, 0));
    // The state is forced because setActivationState does not take a body out of
    // DISABLE_DEACTIVATION. Kinematic bodies stay awake so that their moves keep acting on what
    // they touch.
    if (d.type == BodyType::Kinematic || (dynamic && d.neverSleep))
        b.forceActivationState(DISABLE_DEACTIVATION);
    else
        b.forceActivationState(ACTIVE_TAG);
    // The world-space inertia depends on the new mass and the current rotation, so it is refreshed
    // once both are settled.
    b.updateInertiaTensor();
}

// ---------------------------------------------------------------------------------------------
// PhysicsWorld: bodies

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Defined here because Impl is incomplete in the header, where the unique_ptr could not delete it.
PhysicsWorld::~PhysicsWorld() = default;

// The checks and the shape come before a slot is taken, so a description that is refused leaves
// the world unchanged.
BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    CheckLayer(desc.layer);
    CheckMass(desc.mass);
    btTransform start = MakeTransform(desc.position, desc.rotation);
    auto d = std::make_unique<BodyData>();
    d->shape = std::make_unique<BulletShape>(desc.shape);
    d->type = desc.type;
    d->trigger = desc.trigger;
    d->enabled = desc.enabled;
    d->useGravity = desc.useGravity;
    d->mass = desc.mass;
    d->layer = desc.layer;
    d->userValue = desc.userValue;

    // There is no motion state: poses are read from and written to the body's world transform
    // directly. The zero mass is a placeholder that ApplyKind replaces below.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, d->shape->Root());
    info.m_startWorldTransform = start;
    // Values that are not finite fall back to 0, negative friction becomes 0, and restitution is
    // held to 0..1.
    info.m_friction = std::isfinite(desc.friction) ? std::max(0.0f, desc.friction) : 0.0f;
    info.m_restitution = std::isfinite(desc.restitution) ? Clamp01(desc.restitution) : 0.0f;
    info.m_linearDamping = Damping(desc.linearDamping);
    info.m_angularDamping = Damping(desc.angularDamping);
    d->body = std::make_unique<btRigidBody>(info);
    // The pointer stays valid when d is moved into the slot, because only the unique_ptr moves and
    // not the BodyData.
    d->body->setUserPointer(d.get());

    Impl& w = *impl_;
    std::uint32_t index;
    if (!w.freeSlots.empty()) {
        index = w.freeSlots.back();
        w.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(w.slots.size());
        w.slots.emplace_back();
    }
    auto& slot = w.slots[index];
    // The generation goes up on creation, not on destruction. When it wraps around it skips 0,
    // which would make the new id look like the null id.
    if (++slot.generation == 0) slot.generation = 1;
    d->id = {index, slot.generation};
    // Slot indices are reused and so say nothing about age; the serial keeps the order of
    // creation.
    d->serial = w.nextSerial++;
    // Needs to come before AddToWorld, which depends on the flags and mass set here.
    w.ApplyKind(*d);
    slot.data = std::move(d);
    ++w.bodyCount;
    w.AddToWorld(*slot.data);
    return slot.data->id;
}

// Observers hear of it first, while the body still exists, so that a vehicle can let go of the
// Bullet body before it is freed. The trigger pairs are dropped next, while the data they are
// matched against is still there. A stale or null id is ignored.
void PhysicsWorld::DestroyBody(BodyId id) {
    Impl& w = *impl_;
    BodyData* d = w.Find(id);
    if (!d) return;
    // Copy: observers may unregister themselves while being told.
    auto observers = w.observers;
    for (auto* o : observers) o->OnBodyDestroyed(id);
    w.RemoveFromWorld(*d);
    w.DropPairs(*d, true);
    w.freeSlots.push_back(id.index);
    w.slots[id.index].data.reset();
    --w.bodyCount;
}

bool PhysicsWorld::IsAlive(BodyId id) const {
    return impl_->Find(id) != nullptr;
}
int PhysicsWorld::BodyCount() const {
    return impl_->bodyCount;
}

// A disabled body keeps its id, shape, pose and settings and only leaves the Bullet world. Type,
// layer or shape changes made meanwhile are stored and count once it is enabled again.
void PhysicsWorld::SetEnabled(BodyId id, bool enabled) {
    BodyData& d = impl_->Get(id);
    if (d.enabled == enabled) return;
    d.enabled = enabled;
    if (enabled) {
        impl_->AddToWorld(d);
        d.body->activate(true);
    } else {
        impl_->RemoveFromWorld(d);
        // Comes with the switch to disabled only. SetType, SetLayer and SetShape also take the
        // body out, but put it straight back and leave its trigger pairs alone.
        impl_->DropPairs(d, false);
    }
}

bool PhysicsWorld::IsEnabled(BodyId id) const {
    return impl_->Get(id).enabled;
}

BodyType PhysicsWorld::GetType(BodyId id) const {
    return impl_->Get(id).type;
}

void PhysicsWorld::SetType(BodyId id, BodyType type) {
    BodyData& d = impl_->Get(id);
    if (d.type == type) return;
    // The body is taken out and put back because its kind decides how it is held: static bodies
    // have just a broadphase proxy, the others are on Bullet's list. A disabled body was not in
    // and stays out.
    const bool wasIn = d.inWorld;
    impl_->RemoveFromWorld(d);
    const BodyType old = d.type;
    d.type = type;
    impl_->ApplyKind(d);
    if (old == BodyType::Kinematic && type == BodyType::Dynamic) {
        // Bullet derives a kinematic body's velocity from its moves; a teleport would fling it.
        d.body->setLinearVelocity(btVector3(0, 0, 0));
        d.body->setAngularVelocity(btVector3(0, 0, 0));
    }
    // Forces gathered while it was dynamic would otherwise still be waiting if it became dynamic
    // again.
    if (type != BodyType::Dynamic) d.body->clearForces();
    // Kinematic velocity is measured from this transform, so the next move counts from where the
    // body is now.
    d.body->setInterpolationWorldTransform(d.body->getWorldTransform());
    if (wasIn) impl_->AddToWorld(d);
}

void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
    BodyType t = impl_->Get(id).type;
    // Without this, switching kinematic off would turn a static body into a dynamic one.
    if (t == BodyType::Static) return;
    SetType(id, kinematic ? BodyType::Kinematic : BodyType::Dynamic);
}

bool PhysicsWorld::IsKinematic(BodyId id) const {
    return impl_->Get(id).type == BodyType::Kinematic;
}

void PhysicsWorld::SetTrigger(BodyId id, bool trigger) {
    BodyData& d = impl_->Get(id);
    if (d.trigger == trigger) return;
    const bool wasIn = d.inWorld;
    impl_->RemoveFromWorld(d);
    d.trigger = trigger;
    impl_->ApplyKind(d);
    if (wasIn) impl_->AddToWorld(d);
}

bool PhysicsWorld::IsTrigger(BodyId id) const {
    return impl_->Get(id).trigger;
}

// The mass is stored for each kind of body but given to Bullet only for dynamic ones; the others
// get it from ApplyKind when they turn dynamic. The body can stay in the world, since a positive
// mass does not change its kind.
void PhysicsWorld::SetMass(BodyId id, float kg) {
    CheckMass(kg);
    BodyData& d = impl_->Get(id);
    d.mass = kg;
    if (d.type == BodyType::Dynamic) {
        d.body->setMassProps(kg, d.shape->Inertia(kg));
        d.body->updateInertiaTensor();
    }
}

float PhysicsWorld::GetMass(BodyId id) const {
    return impl_->Get(id).mass;
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
    BodyData& d = impl_->Get(id);
    if (d.useGravity == useGravity) return;
    d.useGravity = useGravity;
    impl_->ApplyKind(d);
    // The body was not taken out, so addRigidBody does not run to supply the gravity, and it is
    // set here.
    if (d.type == BodyType::Dynamic && useGravity) d.body->setGravity(impl_->world->getGravity());
    d.body->activate(true);
}

int PhysicsWorld::GetLayer(BodyId id) const {
    return impl_->Get(id).layer;
}

void PhysicsWorld::SetLayer(BodyId id, int layer) {
    CheckLayer(layer);
    BodyData& d = impl_->Get(id);
    if (d.layer == layer) return;
    const bool wasIn = d.inWorld;
    // The overlap filter reads the layer when a pair is made. Leaving with the old layer and
    // returning with the new one has the body's pairs judged again.
    impl_->RemoveFromWorld(d);
    d.layer = layer;
    if (wasIn) impl_->AddToWorld(d);
}

std::uint64_t PhysicsWorld::GetUserValue(BodyId id) const {
    return impl_->Get(id).userValue;
}
void PhysicsWorld::SetUserValue(BodyId id, std::uint64_t value) {
    impl_->Get(id).userValue = value;
}

void PhysicsWorld::SetShape(BodyId id, const Shape& shape) {
    BodyData& d = impl_->Get(id);
    auto fresh = std::make_unique<BulletShape>(shape);  // may throw: the old shape stays
    const bool wasIn = d.inWorld;
    // The order protects the old shape: the body leaves the world, then points at the new root,
    // and only then does the assignment to d.shape free the old one. ApplyKind follows because
    // inertia depends on the shape.
    impl_->RemoveFromWorld(d);
    d.body->setCollisionShape(fresh->Root());
    d.shape = std::move(fresh);
    impl_->ApplyKind(d);
    if (wasIn) impl_->AddToWorld(d);
}

void PhysicsWorld::SetHeights(BodyId id, int column, int row, int width, int height,
                              std::span<const float> values) {
    BodyData& d = impl_->Get(id);
    if (!d.shape->IsHeightField()) ThrowEngineError("the body has no height field");
    // A true result means the heights no longer fit the range the shape was built with, so it has
    // to be rebuilt while the body is out of the world and its new root handed to the body.
    if (!d.shape->WriteHeights(column, row, width, height, values)) {
        // Same height range: the shape reads the grid in place; only contacts resting on the
        // old surface need waking.
        impl_->WakeTouching(d.body.get());
        return;
    }
    const bool wasIn = d.inWorld;
    impl_->RemoveFromWorld(d);
    d.shape->RebuildHeightField();
    d.body->setCollisionShape(d.shape->Root());
    if (wasIn) impl_->AddToWorld(d);
}

// ---------------------------------------------------------------------------------------------
// Placement and motion

Vector3 PhysicsWorld::GetPosition(BodyId id) const {
    return FromBt(impl_->Get(id).body->getWorldTransform().getOrigin());
}

Quaternion PhysicsWorld::GetRotation(BodyId id) const {
    // Bullet keeps the rotation as a matrix, so the quaternion may come back with all its signs
    // flipped from the one that was set. Both stand for the same rotation.
    return FromBt(impl_->Get(id).body->getWorldTransform().getRotation());
}

void PhysicsWorld::SetPose(BodyId id, Vector3 position, Quaternion rotation) {
    BodyData& d = impl_->Get(id);
    // Built before anything is written, so a bad pose throws and changes nothing. Setting the
    // interpolation transform too is what makes this a teleport; linear and angular velocity are
    // left as they are.
    btTransform t = MakeTransform(position, rotation);
    d.body->setWorldTransform(t);
    d.body->setInterpolationWorldTransform(t);
    // The box is updated at once so that ray casts find the body in its new place before the next
    // step.
    if (d.inWorld) impl_->world->updateSingleAabb(d.body.get());
    // A static body stays asleep: an awake one has its box recomputed at every step, and a
    // city of them would cost that much per step for nothing.
    if (d.type == BodyType::Static)
        d.body->forceActivationState(ISLAND_SLEEPING);
    else
        d.body->activate(true);
}

void PhysicsWorld::SetPosition(BodyId id, Vector3 position) {
    SetPose(id, position, GetRotation(id));
}

void PhysicsWorld::SetRotation(BodyId id, Quaternion rotation) {
    SetPose(id, GetPosition(id), rotation);
}

// The interpolation transform is left at the last pose on purpose. A body moved from x = 0 to x =
// 0.1 before a step of 0.02 s gets a velocity of 5 m/s and pushes what is in its way.
void PhysicsWorld::MoveKinematic(BodyId id, Vector3 position, Quaternion rotation) {
    BodyData& d = impl_->Get(id);
    if (d.type != BodyType::Kinematic) return SetPose(id, position, rotation);
    // Bullet derives the velocity from the interpolation transform (the last pose) and this.
    d.body->setWorldTransform(MakeTransform(position, rotation));
    if (d.inWorld) impl_->world->updateSingleAabb(d.body.get());
}

Vector3 PhysicsWorld::GetLinearVelocity(BodyId id) const {
    return FromBt(impl_->Get(id).body->getLinearVelocity());
}

void PhysicsWorld::SetLinearVelocity(BodyId id, Vector3 velocity) {
    CheckVector(velocity, "linear velocity");
    BodyData& d = impl_->Get(id);
    d.body->setLinearVelocity(ToBt(velocity));
    // A sleeping body is not moved by Bullet, so the new velocity would have no effect without
    // waking it.
    d.body->activate(true);
}

Vector3 PhysicsWorld::GetAngularVelocity(BodyId id) const {
    // Bullet works in radians per second, the callers in degrees: 3.14159 rad/s reads as about
    // 180.
    return FromBt(impl_->Get(id).body->getAngularVelocity()) * kRadToDeg;
}

void PhysicsWorld::SetAngularVelocity(BodyId id, Vector3 degreesPerSecond) {
    CheckVector(degreesPerSecond, "angular velocity");
    BodyData& d = impl_->Get(id);
    d.body->setAngularVelocity(ToBt(degreesPerSecond * kDegToRad));
    d.body->activate(true);
}

// Bullet adds forces up and clears them after the step. With 10 N on a 2 kg body, a step of 0.02 s
// adds 0.1 m/s. The force acts at the centre of mass and so causes no spin. Bodies that are not
// dynamic ignore it, but a bad id or vector still throws.
void PhysicsWorld::AddForce(BodyId id, Vector3 force) {
    CheckVector(force, "force");
    BodyData& d = impl_->Get(id);
    if (d.type != BodyType::Dynamic) return;
    d.body->applyCentralForce(ToBt(force));
    d.body->activate(true);
}

// Changes the velocity at once, whatever the step length: 10 N s on a 2 kg body adds 5 m/s.
void PhysicsWorld::AddImpulse(BodyId id, Vector3 impulse) {
    CheckVector(impulse, "impulse");
    BodyData& d = impl_->Get(id);
    if (d.type != BodyType::Dynamic) return;
    d.body->applyCentralImpulse(ToBt(impulse));
    d.body->activate(true);
}

// ---------------------------------------------------------------------------------------------
// Layers and gravity

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    CheckLayer(a);
    CheckLayer(b);
    Impl& w = *impl_;
    // Leaves early when nothing changes, since putting back each body on two layers is costly.
    if (w.matrix.Collides(a, b) == collide) return;
    w.matrix.Set(a, b, collide);
    // Bullet filters pairs when they are made: the bodies of both layers are put in afresh.
    for (auto& slot : w.slots) {
        BodyData* d = slot.data.get();
        if (!d || !d->inWorld || (d->layer != a && d->layer != b)) continue;
        // The matrix already holds the new value here, so pairs made from now on follow it. Taking
        // a body out also wakes what rests on it, which lets bodies fall through a layer that has
        // stopped colliding.
        w.RemoveFromWorld(*d);
        w.AddToWorld(*d);
    }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    return impl_->matrix.Collides(a, b);
}
const CollisionMatrix& PhysicsWorld::Matrix() const {
    return impl_->matrix;
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    CheckVector(gravity, "gravity");
    Impl& w = *impl_;
    w.world->setGravity(ToBt(gravity));
    // Bullet only updates awake bodies; sleeping ones must get it too.
    for (auto& slot : w.slots) {
        BodyData* d = slot.data.get();
        // Disabled bodies are covered as well. Kinematic ones are skipped: they get the world's
        // gravity from addRigidBody when they turn dynamic.
        if (d && d->type == BodyType::Dynamic && d->useGravity) {
            d->body->setGravity(ToBt(gravity));
            d->body->activate(true);
        }
    }
}

Vector3 PhysicsWorld::Gravity() const {
    return FromBt(impl_->world->getGravity());
}

}  // namespace korvel
