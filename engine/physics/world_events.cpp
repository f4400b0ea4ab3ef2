// Stepping the physics world and turning Bullet's contact manifolds into events: which pairs
// of bodies touch after a step, compared with the pairs that touched after the last one.
#include <algorithm>

#include "engine/physics/physics_world.h"
#include "engine/physics/world_internal.h"

namespace korvel {

using physics_detail::BodyData;
using physics_detail::DataOf;
using physics_detail::FromBt;
using physics_detail::QueuedEvent;
using physics_detail::TrackedPair;

namespace {

// One pair of bodies with contact points after this step.
struct Touch {
    TrackedPair pair;
    bool penetrating = false;  // some point at zero or negative distance
    float depth = 0;           // the most negative distance
    Vector3 point, normal;
};

PhysicsEvent MakeEvent(PhysicsEventKind kind, const TrackedPair& p, const PhysicsWorld::Impl& w) {
    PhysicsEvent e;
    e.kind = kind;
    e.a = p.a;
    e.b = p.b;
    if (const BodyData* a = w.Find(p.a)) e.userA = a->userValue;
    if (const BodyData* b = w.Find(p.b)) e.userB = b->userValue;
    return e;
}

}  // namespace

void PhysicsWorld::Step(float dt) {
    Impl& w = *impl_;
    // Events of the last step that nobody read are dropped; leaves queued since (a body
    // destroyed or disabled between steps) are handed out first.
    const std::size_t keep = std::max(w.cursor, w.batchEnd);
    w.events.erase(w.events.begin(), w.events.begin() + static_cast<long>(keep));
    w.cursor = 0;
    w.batchEnd = w.events.size();
    if (!(dt > 0)) return;  // also refuses NaN
    // One step of exactly dt: no sub-steps and no interpolation.
    w.world->stepSimulation(dt, 0, dt);
    w.CollectEvents();
    w.batchEnd = w.events.size();
}

void PhysicsWorld::Impl::CollectEvents() {
    std::vector<Touch> touches;
    const int manifolds = dispatcher.getNumManifolds();
    touches.reserve(static_cast<std::size_t>(manifolds));
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const BodyData* d0 = DataOf(m->getBody0());
        const BodyData* d1 = DataOf(m->getBody1());
        if (!d0 || !d1 || !d0->inWorld || !d1->inWorld) continue;
        Touch t;
        t.pair.trigger = d0->trigger || d1->trigger;
        // a: the trigger of a trigger pair, else the older body.
        const bool swap = (d0->trigger != d1->trigger) ? d1->trigger : d1->serial < d0->serial;
        const BodyData* a = swap ? d1 : d0;
        const BodyData* b = swap ? d0 : d1;
        t.pair.serialA = a->serial;
        t.pair.serialB = b->serial;
        t.pair.a = a->id;
        t.pair.b = b->id;
        int deepest = 0;
        for (int k = 1; k < n; ++k)
            if (m->getContactPoint(k).getDistance() < m->getContactPoint(deepest).getDistance())
                deepest = k;
        const btManifoldPoint& p = m->getContactPoint(deepest);
        t.depth = p.getDistance();
        t.penetrating = t.depth <= 0;
        t.point = FromBt(p.getPositionWorldOnB());
        // Bullet's normal lies on body 1 and points towards body 0; ours points from b to a.
        t.normal = FromBt(swap ? -p.m_normalWorldOnB : p.m_normalWorldOnB);
        touches.push_back(t);
    }
    std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
        return x.pair.Key() < y.pair.Key() || (x.pair.Key() == y.pair.Key() && x.depth < y.depth);
    });
    // A compound shape gives one manifold per child: merge them (the deepest comes first).
    std::vector<Touch> merged;
    for (const Touch& t : touches) {
        if (!merged.empty() && merged.back().pair.Key() == t.pair.Key()) {
            merged.back().penetrating = merged.back().penetrating || t.penetrating;
            continue;
        }
        merged.push_back(t);
    }

    // A pair starts on penetration and lasts while Bullet keeps contact points for it (within
    // its breaking distance), so a resting contact does not flicker.
    std::vector<PhysicsEvent> begins, enters, stays, leaves;
    std::vector<TrackedPair> next;
    next.reserve(merged.size());
    auto start = [&](const Touch& t) {
        if (!t.penetrating) return;
        PhysicsEvent e = MakeEvent(
            t.pair.trigger ? PhysicsEventKind::TriggerEnter : PhysicsEventKind::CollisionBegin,
            t.pair, *this);
        if (!t.pair.trigger) {
            e.point = t.point;
            e.normal = t.normal;
        }
        (t.pair.trigger ? enters : begins).push_back(e);
        next.push_back(t.pair);
    };
    auto end = [&](const TrackedPair& p) {
        if (p.trigger) leaves.push_back(MakeEvent(PhysicsEventKind::TriggerLeave, p, *this));
    };
    std::size_t i = 0, j = 0;
    while (i < merged.size() || j < pairs.size()) {
        if (j == pairs.size() || (i < merged.size() && merged[i].pair.Key() < pairs[j].Key())) {
            start(merged[i++]);
        } else if (i == merged.size() || pairs[j].Key() < merged[i].pair.Key()) {
            end(pairs[j++]);
        } else {
            const Touch& t = merged[i++];
            const TrackedPair& old = pairs[j++];
            if (old.trigger == t.pair.trigger) {
                if (t.pair.trigger)
                    stays.push_back(MakeEvent(PhysicsEventKind::TriggerStay, t.pair, *this));
                next.push_back(t.pair);
            } else {  // a body became or stopped being a trigger: the old pair ends
                end(old);
                start(t);
            }
        }
    }
    pairs = std::move(next);
    for (auto* group : {&begins, &enters, &stays, &leaves})
        for (const PhysicsEvent& e : *group) events.push_back({e, false});
}

void PhysicsWorld::Impl::DropPairs(const BodyData& d, bool destroyed) {
    // Events not yet handed out must not name a destroyed body: contacts with it are void,
    // leaves keep their other side. An overlap whose enter was never handed out ends silently.
    std::vector<std::pair<BodyId, BodyId>> unannounced;
    if (destroyed) {
        for (std::size_t k = cursor; k < events.size(); ++k) {
            QueuedEvent& q = events[k];
            const bool isA = q.event.a == d.id, isB = q.event.b == d.id;
            if (!isA && !isB) continue;
            if (q.event.kind != PhysicsEventKind::TriggerLeave) {
                if (!q.dead && q.event.kind == PhysicsEventKind::TriggerEnter)
                    unannounced.emplace_back(q.event.a, q.event.b);
                q.dead = true;
                continue;
            }
            if (isA) q.event.a = {};
            if (isB) q.event.b = {};
            if (q.event.a.IsNull() && q.event.b.IsNull()) q.dead = true;
        }
    }
    std::vector<TrackedPair> kept;
    kept.reserve(pairs.size());
    for (const TrackedPair& p : pairs) {
        if (p.serialA != d.serial && p.serialB != d.serial) {
            kept.push_back(p);
            continue;
        }
        if (!p.trigger) continue;
        if (std::find(unannounced.begin(), unannounced.end(), std::pair(p.a, p.b)) !=
            unannounced.end())
            continue;
        PhysicsEvent e = MakeEvent(PhysicsEventKind::TriggerLeave, p, *this);
        if (p.serialA == d.serial) e.userA = d.userValue;
        if (p.serialB == d.serial) e.userB = d.userValue;
        if (destroyed) {
            if (p.serialA == d.serial) e.a = {};
            if (p.serialB == d.serial) e.b = {};
        }
        events.push_back({e, false});
    }
    pairs = std::move(kept);
}

bool PhysicsWorld::PollEvent(PhysicsEvent& event) {
    Impl& w = *impl_;
    while (w.cursor < w.events.size()) {
        const QueuedEvent& q = w.events[w.cursor++];
        if (q.dead) continue;
        event = q.event;
        return true;
    }
    return false;
}

}  // namespace korvel
