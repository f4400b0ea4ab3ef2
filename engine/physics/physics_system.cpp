#include "engine/physics/physics_system.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/world_internal.h"

namespace korvel {

namespace {

std::uint64_t KeyOf(BodyId b) {
    return (std::uint64_t{b.index} << 32) | b.generation;
}
std::uint64_t KeyOf(Handle h) {
    return (std::uint64_t{h.index} << 32) | h.generation;
}

template <typename T>
T* Resolve(Handle h) {
    return static_cast<T*>(Registered::Resolve(h));
}

using Role = PhysicsSystem::Role;

Role RoleOf(const Collider& c, RigidBody*& rb) {
    rb = c.attachedRigidBody();
    if (!rb) return Role::Static;
    return rb->mainCollider() == &c ? Role::Main : Role::Follower;
}

BodyType TypeFor(Role role, const RigidBody* rb) {
    switch (role) {
        case Role::Static:
            return BodyType::Static;
        case Role::Follower:
            return BodyType::Kinematic;
        case Role::Main:
            break;
    }
    return rb->isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
}

bool ValidMass(float kg) {
    return std::isfinite(kg) && kg > 0;
}
void ReportError(const Component& c, const std::string& what) {
    Log::Error("object \"" + c.object().path() + "\": " + c.typeName() + ": " + what);
}

const char* CallbackName(PhysicsEventKind kind) {
    switch (kind) {
        case PhysicsEventKind::TriggerEnter:
            return "OnBodyEnter";
        case PhysicsEventKind::TriggerStay:
            return "OnBodyStay";
        case PhysicsEventKind::TriggerLeave:
            return "OnBodyLeave";
        case PhysicsEventKind::CollisionBegin:
            break;
    }
    return "OnCollisionBegin";
}

// Calls `call(component, argument)` on every live component of the object under the
// dispatcher's error policy; an object being destroyed or deactivated hears nothing, and
// while a scene load clears the old objects only those surviving the load hear. Handlers
// may add, disable or destroy components and objects: the list is taken first, and it stops
// when the argument collider is gone.
void DispatchTo(Scene& scene, Handle object, Handle argument, const char* name,
                const std::function<void(Component&, Collider&)>& call, bool onlySurvivors) {
    auto* o = Resolve<SceneObject>(object);
    if (!o || o->isDestroyed() || !o->activeInHierarchy()) return;
    if (onlySurvivors) {
        const SceneObject* root = o;
        while (root->parent()) root = root->parent();
        if (!root->survivesLoads()) return;
    }
    std::vector<Handle> comps;
    for (const auto& c : o->components())
        if (c->isActiveAndEnabled()) comps.push_back(c->handle());
    for (Handle h : comps) {
        auto* arg = Resolve<Collider>(argument);
        if (!arg) return;
        auto* c = Resolve<Component>(h);
        if (!c || !c->isActiveAndEnabled()) continue;
        scene.Guard(*c, name, [&] { call(*c, *arg); });
    }
}

// How fast b came at a (b's velocity minus a's) before their contact began: of the last two
// steps' starting velocities, the faster approach.
Vector3 ApproachVelocity(const Collider& a, const Collider& b) {
    const RigidBody* ra = a.attachedRigidBody();
    const RigidBody* rb = b.attachedRigidBody();
    auto at = [](const RigidBody* r, bool earlier) {
        return !r ? Vector3{} : earlier ? r->velocityStepBefore() : r->velocityBeforeStep();
    };
    const Vector3 now = at(rb, false) - at(ra, false), before = at(rb, true) - at(ra, true);
    return before.SqrMagnitude() > now.SqrMagnitude() ? before : now;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem(Scene& scene) : scene_(&scene) {
    scene.AddListener(this);
    // Colliders that came alive before the system was installed.
    for (SceneObject* o : scene.objects())
        for (Collider* c : o->GetComponents<Collider>())
            if (c->isActiveAndEnabled()) {
                colliders_.push_back(c->handle());
                CreateBody(*c);
            }
    for (Collider* c : LiveColliders()) EnforceRole(*c);
}

PhysicsSystem::~PhysicsSystem() {
    if (scene_) scene_->RemoveListener(this);
    for (Collider* c : LiveColliders()) c->body_ = {};
    for (const auto& [key, h] : settled_)
        if (auto* c = Resolve<Collider>(h)) c->body_ = {};
}

Collider* PhysicsSystem::ColliderOf(BodyId body) const {
    auto it = byBody_.find(KeyOf(body));
    if (it == byBody_.end()) return nullptr;
    Collider* c = Resolve<Collider>(it->second);
    return c && c->body_ == body ? c : nullptr;
}

std::vector<Collider*> PhysicsSystem::LiveColliders() const {
    std::vector<Collider*> out;
    out.reserve(colliders_.size());
    for (Handle h : colliders_)
        if (auto* c = Resolve<Collider>(h); c && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

// ---- bodies ----

void PhysicsSystem::CreateBody(Collider& c) {
    if (c.body_ || !c.HasShape()) return;
    const Placement& p = c.placement();
    const Vector3 scale = p.lossyScale();
    const ShapeKey key = c.Key(scale);
    if (c.shapeFailed_ && key == c.appliedKey_) return;  // reported once; wait for a change

    if (!IsFinite(p.position()) || !IsFinite(p.rotation())) {
        if (!c.syncFailed_)
            ReportError(c, "the object's placement is not finite; it has no body until it is");
        c.syncFailed_ = true;
        return;
    }
    RigidBody* rb = nullptr;
    const Role role = RoleOf(c, rb);
    BodyDesc d;
    d.type = TypeFor(role, rb);
    d.trigger = c.isTrigger;
    d.position = p.position();
    d.rotation = p.rotation();
    d.layer = c.object().layer();
    d.userValue = (std::uint64_t{c.handle().index} << 32) | c.handle().generation;
    if (role == Role::Main) {
        d.mass = ValidMass(rb->mass) ? rb->mass : 1.0f;
        d.useGravity = rb->useGravity;
        d.linearDamping = rb->drag;
        d.angularDamping = rb->angularDrag;
    }
    c.appliedKey_ = key;
    try {
        d.shape = c.MakeShape(scale);
        c.body_ = world_.CreateBody(d);
    } catch (const EngineError& e) {
        c.shapeFailed_ = true;
        ReportError(c, e.what());
        return;
    }
    c.shapeFailed_ = c.syncFailed_ = false;
    c.appliedTrigger_ = c.isTrigger;
    c.appliedLayer_ = d.layer;
    c.settledStatic_ = false;
    c.syncedPosition_ = d.position;
    c.syncedRotation_ = d.rotation;
    byBody_[KeyOf(c.body_)] = c.handle();
    c.main_ = false;  // the rigid body's values are given below
    EnforceRole(c);
}

void PhysicsSystem::BuildBodyNow(Collider& c) {
    if (c.body_ || !c.isActiveAndEnabled() || !scene_ || &c.object().scene() != scene_) return;
    CreateBody(c);  // the next step syncs it like any other body
    if (RigidBody* rb = c.attachedRigidBody(); rb && c.body_) RefreshRoles(rb->object());
}

void PhysicsSystem::DropBody(Collider& c) {
    const Handle h = c.handle();
    std::vector<TriggerPair> gone;
    std::erase_if(pairs_, [&](const TriggerPair& p) {
        if (p.trigger != h && p.other != h) return false;
        gone.push_back(p);
        return true;
    });
    // The body goes first, so that leave handlers casting rays no longer see it.
    if (c.body_) {
        ForgetIgnores(c.body_);
        byBody_.erase(KeyOf(c.body_));
        world_.DestroyBody(c.body_);
        c.body_ = {};
    }
    if (Engine::HasCurrent() && &Engine::Current().scene() == scene_ &&
        Engine::Current().quitRequested())
        return;  // the application is ending: nobody is told any more
    for (const TriggerPair& p : gone)
        DispatchTrigger(p.trigger, p.other, PhysicsEventKind::TriggerLeave);
}

void PhysicsSystem::EnforceRole(Collider& c) {
    RigidBody* rb = nullptr;
    const Role role = RoleOf(c, rb);
    EnforceRole(c, role, rb);
}

void PhysicsSystem::EnforceRole(Collider& c, Role role, RigidBody* rb) {
    const BodyId b = c.body_;
    if (!b) return;
    const BodyType want = TypeFor(role, rb);
    const BodyType had = world_.GetType(b);
    const bool becameMain = role == Role::Main && !c.main_;
    c.main_ = role == Role::Main;
    if (had != want) {
        world_.SetType(b, want);
        if (role == Role::Main && !becameMain && had == BodyType::Kinematic) {
            // A body let go by the kinematic switch starts at rest.
            rb->velocity = rb->angularVelocity = rb->syncedVelocity_ = rb->syncedAngular_ =
                Vector3{};
        }
    }
    if (role == Role::Follower) {
        Ignore(b, rb->body());
        return;
    }
    if (role != Role::Main) return;
    if (becameMain || rb->mass != rb->appliedMass_) {
        rb->appliedMass_ = rb->mass;
        if (ValidMass(rb->mass))
            world_.SetMass(b, rb->mass);
        else
            ReportError(*rb, "mass must be a positive number of kilograms; the last one is kept");
    }
    if (becameMain || rb->useGravity != rb->appliedGravity_) {
        rb->appliedGravity_ = rb->useGravity;
        world_.SetUseGravity(b, rb->useGravity);
    }
    if (becameMain || rb->drag != rb->appliedDrag_ || rb->angularDrag != rb->appliedAngularDrag_) {
        rb->appliedDrag_ = rb->drag;
        rb->appliedAngularDrag_ = rb->angularDrag;
        // Fractions lost per second, as the world takes them when a body is made.
        auto fraction = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
        if (physics_detail::BodyData* d = world_.impl().Find(b))
            d->body->setDamping(fraction(rb->drag), fraction(rb->angularDrag));
    }
    if (becameMain && want == BodyType::Dynamic) {
        // A rigid body's first collider starts with the body's velocities.
        world_.SetLinearVelocity(b, rb->velocity);
        world_.SetAngularVelocity(b, rb->angularVelocity);
        rb->syncedVelocity_ = rb->velocity;
        rb->syncedAngular_ = rb->angularVelocity;
    }
}

void PhysicsSystem::RefreshRoles(const SceneObject& top) {
    scanAllOut_ = true;
    for (Collider* c : LiveColliders()) {
        const SceneObject& o = c->object();
        if (&o == &top || o.IsDescendantOf(top)) EnforceRole(*c);
    }
}

// Bullet's own per-pair exception: a rigid body's followers never touch its body.
void PhysicsSystem::Ignore(BodyId a, BodyId b) {
    if (!a || !b || a == b) return;
    for (const auto& [x, y] : ignores_)
        if ((x == a && y == b) || (x == b && y == a)) return;
    physics_detail::BodyData* da = world_.impl().Find(a);
    physics_detail::BodyData* db = world_.impl().Find(b);
    if (!da || !db) return;
    da->body->setIgnoreCollisionCheck(db->body.get(), true);
    db->body->setIgnoreCollisionCheck(da->body.get(), true);
    ignores_.emplace_back(a, b);
}

void PhysicsSystem::ForgetIgnores(BodyId body) {
    physics_detail::BodyData* d = world_.impl().Find(body);
    std::erase_if(ignores_, [&](const std::pair<BodyId, BodyId>& p) {
        if (p.first != body && p.second != body) return false;
        physics_detail::BodyData* other = world_.impl().Find(p.first == body ? p.second : p.first);
        if (d && other) {
            other->body->setIgnoreCollisionCheck(d->body.get(), false);
            d->body->setIgnoreCollisionCheck(other->body.get(), false);
        }
        return true;
    });
}

// ---- scene listener ----

void PhysicsSystem::OnComponentLive(Component& comp) {
    clearing_ = false;  // the new scene's objects are coming alive
    if (auto* c = ComponentAs<Collider>(comp)) {
        // Static ones too: they settle at the first step, once placed.
        colliders_.push_back(c->handle());
        CreateBody(*c);
        if (RigidBody* rb = c->attachedRigidBody()) RefreshRoles(rb->object());
    } else if (auto* rb = ComponentAs<RigidBody>(comp)) {
        ++rigidBodyEpoch_;
        // Colliders settled as static below a new rigid body are looked at again.
        for (auto it = settled_.begin(); it != settled_.end();) {
            auto* c = Resolve<Collider>(it->second);
            if (c && (&c->object() == &rb->object() || c->object().IsDescendantOf(rb->object()))) {
                colliders_.push_back(it->second);
                it = settled_.erase(it);
            } else {
                ++it;
            }
        }
        RefreshRoles(rb->object());
    }
}

bool PhysicsSystem::Settle(Collider& c, const RigidBody* rb) {
    if (!c.isStatic || rb || !c.body_ || c.syncFailed_ || c.shapeFailed_) return false;
    settled_.emplace(KeyOf(c.handle()), c.handle());
    return true;
}

void PhysicsSystem::OnComponentChanged(Component& comp) {
    auto* c = ComponentAs<Collider>(comp);
    if (!c) return;
    // Marked static or not: a settled collider is synced again by the next step (and
    // settles again there if it is still static).
    if (settled_.erase(KeyOf(c->handle()))) colliders_.push_back(c->handle());
}

void PhysicsSystem::OnComponentDead(Component& comp) {
    if (auto* c = ComponentAs<Collider>(comp)) {
        if (!settled_.erase(KeyOf(c->handle()))) std::erase(colliders_, c->handle());
        DropBody(*c);
        if (RigidBody* rb = c->attachedRigidBody()) RefreshRoles(rb->object());
    } else if (auto* rb = ComponentAs<RigidBody>(comp)) {
        ++rigidBodyEpoch_;
        RefreshRoles(rb->object());
    }
}

void PhysicsSystem::BeforeSceneClear(Scene& /*scene*/) {
    clearing_ = true;
}

// ---- the step ----

void PhysicsSystem::StepPhysics(Scene& /*scene*/, float step) {
    clearing_ = false;
    SyncIn();
    for (TriggerPair& p : pairs_) p.seen = false;
    world_.Step(step);
    SyncOut();
    DispatchEvents();
}

RigidBody* PhysicsSystem::RigidBodyOf(Collider& c) {
    // A root object's rigid body can only change when a rigid body comes alive or goes, which
    // moves the epoch. Below a parent a silent re-parenting may change it: look it up.
    if (c.object().parent()) return c.attachedRigidBody();
    if (c.rigidBodyEpoch_ != rigidBodyEpoch_) {
        RigidBody* rb = c.attachedRigidBody();
        c.rigidBody_ = rb ? rb->handle() : Handle{};
        c.rigidBodyEpoch_ = rigidBodyEpoch_;
        return rb;
    }
    return c.rigidBody_ == Handle{} ? nullptr : Resolve<RigidBody>(c.rigidBody_);
}

void PhysicsSystem::SyncIn() {
    moving_.clear();
    scanAllOut_ = false;
    // By handle: a leave reported on the way may destroy colliders further down the list.
    const std::vector<Handle> colliders = colliders_;
    bool settledNow = false;
    for (Handle h : colliders) {
        Collider* c = Resolve<Collider>(h);
        if (!c || !c->isActiveAndEnabled()) continue;
        if (!c->HasShape()) {
            if (c->body_) DropBody(*c);
            scanAllOut_ = true;  // leave handlers may have changed anything
            continue;
        }
        if (!c->body_) {
            CreateBody(*c);
            if (c->body_) scanAllOut_ = true;  // its first step is read back by the full scan
            if (RigidBody* rb = c->attachedRigidBody(); rb && c->body_) RefreshRoles(rb->object());
            continue;
        }
        // A value the world refuses (a placement or velocity that is not finite) is reported
        // once; the body keeps its last state until the values are good again.
        try {
            SyncBody(*c);
            c->syncFailed_ = false;
        } catch (const EngineError& e) {
            if (!c->syncFailed_) ReportError(*c, e.what());
            c->syncFailed_ = true;
            scanAllOut_ = true;
        }
        if (c->isStatic && Settle(*c, RigidBodyOf(*c))) settledNow = true;
    }
    // Static colliders in place are no longer looked at step by step.
    if (settledNow)
        std::erase_if(colliders_, [&](Handle h) { return settled_.count(KeyOf(h)) != 0; });
}

void PhysicsSystem::SyncBody(Collider& c) {
    const BodyId b = c.body_;
    const SceneObject& o = c.object();
    const Placement& p = o.placement();
    if (o.layer() != c.appliedLayer_) {
        world_.SetLayer(b, o.layer());
        c.appliedLayer_ = o.layer();
    }
    if (c.isTrigger != c.appliedTrigger_) {
        c.appliedTrigger_ = c.isTrigger;
        world_.SetTrigger(b, c.isTrigger);
    }
    // A root object's world placement is its own: read it without walking up the tree.
    const bool root = o.parent() == nullptr;
    const Vector3 scale = root ? p.localScale() : p.lossyScale();
    if (const ShapeKey key = c.Key(scale); key != c.appliedKey_) {
        c.appliedKey_ = key;
        try {
            world_.SetShape(b, c.MakeShape(scale));
        } catch (const EngineError& e) {
            ReportError(c, e.what());
        }
    }
    RigidBody* rb = RigidBodyOf(c);
    const Role role = !rb ? Role::Static : rb->mainCollider() == &c ? Role::Main : Role::Follower;
    // Nothing but this system turns a body without a rigid body into another kind.
    if (role != Role::Static || !c.settledStatic_) EnforceRole(c, role, rb);
    c.settledStatic_ = role == Role::Static;

    const BodyType type = role == Role::Static ? BodyType::Static : world_.GetType(b);
    const Vector3 pos = root ? p.localPosition() : p.position();
    const Quaternion rot = root ? p.localRotation() : p.rotation();
    if (pos != c.syncedPosition_ || rot != c.syncedRotation_) {
        // Moved by hand since the last step: kinematic bodies sweep there, others jump.
        if (type == BodyType::Kinematic)
            world_.MoveKinematic(b, pos, rot);
        else
            world_.SetPose(b, pos, rot);
        c.syncedPosition_ = pos;
        c.syncedRotation_ = rot;
    }
    if (role != Role::Main) return;
    if (type == BodyType::Dynamic) {
        if (rb->velocity != rb->syncedVelocity_) world_.SetLinearVelocity(b, rb->velocity);
        if (rb->angularVelocity != rb->syncedAngular_)
            world_.SetAngularVelocity(b, rb->angularVelocity);
        rb->syncedVelocity_ = rb->velocity;
        rb->syncedAngular_ = rb->angularVelocity;
        rb->earlierVelocity_ = rb->preStepVelocity_;
        rb->preStepVelocity_ = world_.GetLinearVelocity(b);
        moving_.push_back({c.handle(), rb->handle()});
    } else {
        rb->earlierVelocity_ = rb->preStepVelocity_ = {};
    }
}

void PhysicsSystem::SyncPlacements() {
    placementsSyncedFrame_ = Time::frameCount();
    for (Collider* c : LiveColliders()) {
        const BodyId b = c->body_;
        if (!b || world_.GetType(b) == BodyType::Kinematic) continue;
        const Placement& p = c->placement();
        const Vector3 pos = p.position();
        const Quaternion rot = p.rotation();
        if (pos == c->syncedPosition_ && rot == c->syncedRotation_) continue;
        if (!IsFinite(pos) || !IsFinite(rot)) continue;  // the next step reports it
        world_.SetPose(b, pos, rot);
        c->syncedPosition_ = pos;
        c->syncedRotation_ = rot;
    }
}

void PhysicsSystem::SyncOut() {
    // Only the bodies that physics moves: the dynamic main bodies SyncIn found (see
    // scanAllOut_ for when every collider is looked at instead).
    if (scanAllOut_) {
        moving_.clear();
        for (Collider* c : LiveColliders()) {
            RigidBody* rb = nullptr;
            if (c->body_ && RoleOf(*c, rb) == Role::Main)
                moving_.push_back({c->handle(), rb->handle()});
        }
    }
    for (const auto& [ch, rh] : moving_) {
        Collider* c = Resolve<Collider>(ch);
        RigidBody* rb = Resolve<RigidBody>(rh);
        if (!c || !rb || !c->body_ || world_.GetType(c->body_) != BodyType::Dynamic) continue;
        const BodyId b = c->body_;
        Placement& p = c->placement();
        p.SetPositionAndRotation(world_.GetPosition(b), world_.GetRotation(b));
        c->syncedPosition_ = p.position();
        c->syncedRotation_ = p.rotation();
        rb->velocity = rb->syncedVelocity_ = world_.GetLinearVelocity(b);
        rb->angularVelocity = rb->syncedAngular_ = world_.GetAngularVelocity(b);
    }
    moving_.clear();
}

// ---- events ----

void PhysicsSystem::DispatchEvents() {
    PhysicsEvent e;
    while (world_.PollEvent(e)) {
        // A side destroyed since the step already heard its leaves.
        if (e.a.IsNull() || e.b.IsNull()) continue;
        Collider* a = ColliderOf(e.a);
        Collider* b = ColliderOf(e.b);
        if (!a || !b || a == b) continue;
        // Colliders of one rigid body do not report each other.
        if (const RigidBody* ra = a->attachedRigidBody(); ra && ra == b->attachedRigidBody())
            continue;
        switch (e.kind) {
            case PhysicsEventKind::CollisionBegin:
                DispatchCollision(*a, *b, e);
                break;
            case PhysicsEventKind::TriggerEnter:
            case PhysicsEventKind::TriggerStay: {
                const Handle ha = a->handle(), hb = b->handle();
                auto it = std::find_if(pairs_.begin(), pairs_.end(), [&](const TriggerPair& p) {
                    return (p.trigger == ha && p.other == hb) || (p.trigger == hb && p.other == ha);
                });
                if (it != pairs_.end()) {
                    it->seen = true;
                    const TriggerPair p = *it;
                    DispatchTrigger(p.trigger, p.other, PhysicsEventKind::TriggerStay);
                } else {
                    pairs_.push_back({ha, hb, true});
                    DispatchTrigger(ha, hb, PhysicsEventKind::TriggerEnter);
                }
                break;
            }
            case PhysicsEventKind::TriggerLeave:
                break;  // the pairs the step did not confirm end below
        }
    }
    std::vector<TriggerPair> gone;
    std::erase_if(pairs_, [&](const TriggerPair& p) {
        if (p.seen) return false;
        gone.push_back(p);
        return true;
    });
    for (const TriggerPair& p : gone)
        DispatchTrigger(p.trigger, p.other, PhysicsEventKind::TriggerLeave);
}

void PhysicsSystem::DispatchTrigger(Handle trigger, Handle other, PhysicsEventKind kind) {
    auto* t = Resolve<Collider>(trigger);
    auto* o = Resolve<Collider>(other);
    if (!t || !o || !t->objectOrNull() || !o->objectOrNull()) return;
    const Handle to = t->object().handle(), oo = o->object().handle();
    const char* name = CallbackName(kind);
    auto call = [kind](Component& c, Collider& arg) {
        switch (kind) {
            case PhysicsEventKind::TriggerEnter:
                c.OnBodyEnter(arg);
                break;
            case PhysicsEventKind::TriggerStay:
                c.OnBodyStay(arg);
                break;
            default:
                c.OnBodyLeave(arg);
                break;
        }
    };
    // The trigger's object hears of the body, and the body's object of the trigger.
    DispatchTo(*scene_, to, other, name, call, clearing_);
    if (Resolve<Collider>(trigger)) DispatchTo(*scene_, oo, trigger, name, call, clearing_);
}

void PhysicsSystem::DispatchCollision(Collider& a, Collider& b, const PhysicsEvent& e) {
    const Handle ha = a.handle(), hb = b.handle();
    const Handle oa = a.object().handle(), ob = b.object().handle();
    const Vector3 relative = ApproachVelocity(a, b);  // b's relative to a
    auto report = [&](Vector3 normal, Vector3 relative) {
        return [=](Component& c, Collider& other) {
            Collision col;
            col.collider = &other;
            col.point = e.point;
            col.normal = normal;
            col.relativeVelocity = relative;
            c.OnCollisionBegin(col);
        };
    };
    DispatchTo(*scene_, oa, hb, "OnCollisionBegin", report(e.normal, relative), false);
    if (Resolve<Collider>(ha))
        DispatchTo(*scene_, ob, ha, "OnCollisionBegin", report(-e.normal, -relative), false);
}

// ---- reaching the system ----

PhysicsSystem& InstallPhysics(Engine& engine) {
    auto system = std::make_unique<PhysicsSystem>(engine.scene());
    PhysicsSystem& ref = *system;
    engine.AddSystem(std::move(system));
    return ref;
}

PhysicsSystem* CurrentPhysicsSystem() {
    return Engine::HasCurrent() ? Engine::Current().FindSystem<PhysicsSystem>() : nullptr;
}

PhysicsWorld* CurrentPhysicsWorld() {
    PhysicsSystem* s = CurrentPhysicsSystem();
    return s ? &s->world() : nullptr;
}

}  // namespace korvel
