// Bodies, kinds, layers and contact events of the physics world.
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine_error.h"

namespace korvel {
namespace {

constexpr float kStep = 0.02f;

BodyDesc Box(Vector3 position, Vector3 half, BodyType type = BodyType::Static) {
    BodyDesc d;
    d.type = type;
    d.position = position;
    d.shape = BoxShape{half};
    return d;
}

BodyDesc Sphere(Vector3 position, float radius, BodyType type = BodyType::Dynamic) {
    BodyDesc d;
    d.type = type;
    d.position = position;
    d.shape = SphereShape{radius};
    return d;
}

std::vector<PhysicsEvent> Drain(PhysicsWorld& w) {
    std::vector<PhysicsEvent> out;
    PhysicsEvent e;
    while (w.PollEvent(e)) out.push_back(e);
    return out;
}

int Count(const std::vector<PhysicsEvent>& events, PhysicsEventKind kind) {
    int n = 0;
    for (const auto& e : events) n += e.kind == kind;
    return n;
}

// A gravity-free ball that crosses a 2 m trigger box along +x at 5 m/s.
struct Crossing : ::testing::Test {
    PhysicsWorld world;
    BodyId trigger, ball;
    void SetUp() override {
        world.SetGravity({0, 0, 0});
        BodyDesc t = Box({0, 0, 0}, {1, 1, 1});
        t.trigger = true;
        t.userValue = 7;
        trigger = world.CreateBody(t);
        BodyDesc b = Sphere({-3, 0, 0}, 0.25f);
        b.userValue = 9;
        ball = world.CreateBody(b);
        world.SetLinearVelocity(ball, {5, 0, 0});
    }
    // Steps until the ball is inside the trigger (the enter has been read).
    void StepUntilInside() {
        for (int i = 0; i < 100; ++i) {
            world.Step(kStep);
            for (const auto& e : Drain(world))
                if (e.kind == PhysicsEventKind::TriggerEnter) return;
        }
        FAIL() << "the ball never entered";
    }
};

TEST_F(Crossing, ReportsEnterThenAStayEveryStepThenOneLeave) {
    std::vector<PhysicsEventKind> sequence;
    int stepsInside = 0;
    for (int i = 0; i < 80; ++i) {
        world.Step(kStep);
        const float x = world.GetPosition(ball).x;
        if (x > -1.25f + 0.05f && x < 1.25f - 0.05f) ++stepsInside;
        for (const auto& e : Drain(world)) {
            EXPECT_EQ(e.a, trigger);
            EXPECT_EQ(e.b, ball);
            EXPECT_EQ(e.userA, 7u);
            EXPECT_EQ(e.userB, 9u);
            sequence.push_back(e.kind);
        }
    }
    ASSERT_GE(sequence.size(), 3u);
    EXPECT_EQ(sequence.front(), PhysicsEventKind::TriggerEnter);
    EXPECT_EQ(sequence.back(), PhysicsEventKind::TriggerLeave);
    for (std::size_t i = 1; i + 1 < sequence.size(); ++i)
        EXPECT_EQ(sequence[i], PhysicsEventKind::TriggerStay) << i;
    // 2.5 m of overlap at 0.1 m per step: one stay for every step after the enter.
    const int stays = static_cast<int>(sequence.size()) - 2;
    EXPECT_NEAR(stays, 24, 2);
    EXPECT_GE(stays, stepsInside - 1);
    // The trigger never blocked the ball.
    EXPECT_NEAR(world.GetLinearVelocity(ball).x, 5.0f, 1e-3f);
}

TEST_F(Crossing, DisablingTheBallInsideReportsALeaveNamingBoth) {
    StepUntilInside();
    world.SetEnabled(ball, false);
    auto events = Drain(world);  // reported at once, before the next step
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, PhysicsEventKind::TriggerLeave);
    EXPECT_EQ(events[0].a, trigger);
    EXPECT_EQ(events[0].b, ball);
    world.Step(kStep);
    EXPECT_TRUE(Drain(world).empty());
    // Enabled again while still inside: a fresh enter.
    world.SetEnabled(ball, true);
    world.Step(kStep);
    events = Drain(world);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, PhysicsEventKind::TriggerEnter);
}

TEST_F(Crossing, DestroyingTheBallInsideReportsALeaveThatDoesNotNameIt) {
    StepUntilInside();
    world.DestroyBody(ball);
    world.Step(kStep);  // a leave queued between steps is handed out after the next one
    auto events = Drain(world);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, PhysicsEventKind::TriggerLeave);
    EXPECT_EQ(events[0].a, trigger);
    EXPECT_TRUE(events[0].b.IsNull());
    EXPECT_EQ(events[0].userB, 9u);
    world.Step(kStep);
    EXPECT_TRUE(Drain(world).empty());
}

TEST_F(Crossing, DestroyingTheTriggerReportsALeaveForTheBall) {
    StepUntilInside();
    world.DestroyBody(trigger);
    auto events = Drain(world);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, PhysicsEventKind::TriggerLeave);
    EXPECT_TRUE(events[0].a.IsNull());
    EXPECT_EQ(events[0].b, ball);
}

TEST(PhysicsEvents, AHandlerDestroyingATriggerStopsItsOtherEventsOfTheStep) {
    // Two cars reach a prop's proximity sphere in the same step; the first enter destroys
    // the sphere, so the second must not be handed out. The first car is told it left; the
    // second, never told it entered, hears nothing.
    PhysicsWorld world;
    world.SetGravity({0, 0, 0});
    BodyDesc t = Sphere({0, 0, 0}, 1, BodyType::Kinematic);
    t.trigger = true;
    BodyId sphere = world.CreateBody(t);
    BodyId a = world.CreateBody(Sphere({-1.6f, 0, 0}, 0.5f));
    BodyId b = world.CreateBody(Sphere({1.6f, 0, 0}, 0.5f));
    world.SetLinearVelocity(a, {5, 0, 0});
    world.SetLinearVelocity(b, {-5, 0, 0});
    std::vector<PhysicsEvent> handed;
    for (int i = 0; i < 10 && handed.empty(); ++i) {
        world.Step(kStep);
        PhysicsEvent e;
        while (world.PollEvent(e)) {
            handed.push_back(e);
            if (e.kind == PhysicsEventKind::TriggerEnter) world.DestroyBody(sphere);
        }
    }
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[0].kind, PhysicsEventKind::TriggerEnter);
    EXPECT_EQ(handed[0].b, a);
    EXPECT_EQ(handed[1].kind, PhysicsEventKind::TriggerLeave);
    EXPECT_TRUE(handed[1].a.IsNull());
    EXPECT_EQ(handed[1].b, a);
    EXPECT_FALSE(world.IsAlive(sphere));
    world.Step(kStep);
    EXPECT_TRUE(Drain(world).empty());
}

TEST(PhysicsEvents, ComeGroupedByKindAndInCreationOrder) {
    PhysicsWorld world;
    world.CreateBody(Box({0, -1, 0}, {50, 1, 50}));
    BodyDesc zone = Box({0, 0.5f, 0}, {50, 1, 50});
    zone.trigger = true;
    BodyId trigger = world.CreateBody(zone);
    std::vector<BodyId> balls;
    for (int i = 0; i < 3; ++i)
        balls.push_back(world.CreateBody(Sphere({i * 3.0f, 0.6f, 0}, 0.5f)));
    std::vector<PhysicsEvent> firstWithBegins;
    for (int i = 0; i < 50 && firstWithBegins.empty(); ++i) {
        world.Step(kStep);
        auto events = Drain(world);
        if (Count(events, PhysicsEventKind::CollisionBegin) > 0) firstWithBegins = events;
    }
    ASSERT_FALSE(firstWithBegins.empty());
    // The balls start inside the zone: enters on the first step, begins when they land.
    int lastKind = -1;
    for (std::size_t i = 0; i < firstWithBegins.size(); ++i) {
        EXPECT_GE(static_cast<int>(firstWithBegins[i].kind), lastKind);
        lastKind = static_cast<int>(firstWithBegins[i].kind);
    }
    std::vector<BodyId> order;
    for (const auto& e : firstWithBegins)
        if (e.kind == PhysicsEventKind::TriggerStay) {
            EXPECT_EQ(e.a, trigger);
            order.push_back(e.b);
        }
    EXPECT_EQ(order, balls);
}

TEST(PhysicsEvents, ARestingBodyBeginsItsCollisionOnce) {
    PhysicsWorld world;
    BodyId ground = world.CreateBody(Box({0, -1, 0}, {10, 1, 10}));
    BodyId ball = world.CreateBody(Sphere({0, 2, 0}, 0.5f));
    int begins = 0;
    for (int i = 0; i < 300; ++i) {
        world.Step(kStep);
        for (const auto& e : Drain(world)) {
            ASSERT_EQ(e.kind, PhysicsEventKind::CollisionBegin);
            EXPECT_EQ(e.a, ground);
            EXPECT_EQ(e.b, ball);
            EXPECT_LT(e.normal.y, -0.9f);  // from b (the ball) towards a (the ground)
            EXPECT_NEAR(e.point.y, 0.0f, 0.05f);
            ++begins;
        }
    }
    EXPECT_EQ(begins, 1);
    EXPECT_NEAR(world.GetPosition(ball).y, 0.5f, 0.05f);
}

TEST(PhysicsEvents, AreDroppedWhenNobodyReadsThem) {
    PhysicsWorld world;
    world.SetGravity({0, 0, 0});
    BodyDesc t = Box({0, 0, 0}, {1, 1, 1});
    t.trigger = true;
    world.CreateBody(t);
    world.CreateBody(Sphere({0, 0, 0}, 0.2f));
    for (int i = 0; i < 10; ++i) world.Step(kStep);
    auto events = Drain(world);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, PhysicsEventKind::TriggerStay);
}

TEST(PhysicsBodies, KinematicSwitchHoldsAndReleasesABody) {
    PhysicsWorld world;
    world.CreateBody(Box({0, -1, 0}, {10, 1, 10}));
    BodyId prop = world.CreateBody(Box({0, 3, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Kinematic));
    for (int i = 0; i < 50; ++i) world.Step(kStep);
    EXPECT_FLOAT_EQ(world.GetPosition(prop).y, 3.0f);
    EXPECT_TRUE(world.IsKinematic(prop));

    world.SetKinematic(prop, false);
    EXPECT_EQ(world.GetType(prop), BodyType::Dynamic);
    for (int i = 0; i < 100; ++i) world.Step(kStep);
    EXPECT_NEAR(world.GetPosition(prop).y, 0.5f, 0.05f);

    world.SetKinematic(prop, true);
    world.SetPosition(prop, {0, 3, 0});
    for (int i = 0; i < 20; ++i) world.Step(kStep);
    EXPECT_FLOAT_EQ(world.GetPosition(prop).y, 3.0f);
    // Back to dynamic after a teleport: it starts at rest rather than flung by the jump.
    world.SetKinematic(prop, false);
    EXPECT_EQ(world.GetLinearVelocity(prop), Vector3::Zero());

    BodyId ground2 = world.CreateBody(Box({50, 0, 0}, {1, 1, 1}));
    world.SetKinematic(ground2, true);  // static bodies have no kinematic switch
    EXPECT_EQ(world.GetType(ground2), BodyType::Static);
}

// Static bodies live in the broadphase only (not in the physics library's per-step object
// list): they must still hold what lands on them, be found by rays where they are now, follow
// a change of kind both ways, and let go of what rests on them when they go.
TEST(PhysicsBodies, StaticBodiesHoldAndAreFoundThroughEveryChange) {
    PhysicsWorld world;
    BodyId floor = world.CreateBody(Box({0, -1, 0}, {10, 1, 10}));
    BodyId ball = world.CreateBody(Sphere({0, 2, 0}, 0.5f));
    for (int i = 0; i < 100; ++i) world.Step(kStep);
    EXPECT_NEAR(world.GetPosition(ball).y, 0.5f, 0.05f);

    // Moved by hand: the ray finds it where it is, not where it was.
    BodyId wall = world.CreateBody(Box({30, 0, 0}, {1, 5, 5}));
    world.SetPosition(wall, {40, 0, 0});
    auto hit = world.Raycast({20, 0, 0}, {1, 0, 0}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, wall);
    EXPECT_NEAR(hit->point.x, 39.0f, 0.01f);
    // A new shape keeps it in the world.
    world.SetShape(wall, BoxShape{{3, 5, 5}});
    hit = world.Raycast({20, 0, 0}, {1, 0, 0}, 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, 37.0f, 0.01f);

    // Static -> dynamic falls; dynamic -> static stays where it stopped and holds weight.
    world.SetType(wall, BodyType::Dynamic);
    for (int i = 0; i < 20; ++i) world.Step(kStep);
    EXPECT_LT(world.GetPosition(wall).y, -0.1f);
    world.SetType(wall, BodyType::Static);
    const float stopped = world.GetPosition(wall).y;
    for (int i = 0; i < 20; ++i) world.Step(kStep);
    EXPECT_FLOAT_EQ(world.GetPosition(wall).y, stopped);

    // Disabled, then destroyed: the ball resting on the floor falls once the floor is gone.
    world.SetEnabled(floor, false);
    EXPECT_FALSE(world.Raycast({5, 5, 5}, {0, -1, 0}, 10));
    world.SetEnabled(floor, true);
    EXPECT_TRUE(world.Raycast({5, 5, 5}, {0, -1, 0}, 10));
    for (int i = 0; i < 50; ++i) world.Step(kStep);
    EXPECT_NEAR(world.GetPosition(ball).y, 0.5f, 0.05f);
    world.DestroyBody(floor);
    for (int i = 0; i < 50; ++i) world.Step(kStep);
    EXPECT_LT(world.GetPosition(ball).y, -1.0f);
}

TEST(PhysicsBodies, AKinematicBodyMovedIntoAStaticTriggerEntersIt) {
    PhysicsWorld world;
    BodyDesc t = Box({5, 0, 0}, {1, 1, 1});
    t.trigger = true;
    world.CreateBody(t);
    BodyId mover = world.CreateBody(Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Kinematic));
    world.Step(kStep);
    EXPECT_TRUE(Drain(world).empty());
    world.MoveKinematic(mover, {5, 0, 0}, {});
    world.Step(kStep);
    auto events = Drain(world);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, PhysicsEventKind::TriggerEnter);
}

TEST(PhysicsBodies, LayersThatDoNotCollidePassThrough) {
    PhysicsWorld world;
    BodyDesc g = Box({0, -1, 0}, {10, 1, 10});
    g.layer = 8;
    world.CreateBody(g);
    BodyDesc b = Sphere({0, 1, 0}, 0.5f);
    b.layer = 9;
    BodyId ball = world.CreateBody(b);
    world.SetLayersCollide(8, 9, false);
    EXPECT_FALSE(world.LayersCollide(9, 8));
    for (int i = 0; i < 60; ++i) world.Step(kStep);
    EXPECT_LT(world.GetPosition(ball).y, -2.0f);
    EXPECT_TRUE(Drain(world).empty());
    // Switching the pair back on makes the ground solid again for a ball put above it.
    world.SetLayersCollide(8, 9, true);
    world.SetPosition(ball, {0, 1, 0});
    world.SetLinearVelocity(ball, {0, 0, 0});
    for (int i = 0; i < 100; ++i) world.Step(kStep);
    EXPECT_NEAR(world.GetPosition(ball).y, 0.5f, 0.05f);
}

TEST(PhysicsBodies, ADisabledBodyTakesNoPartInContacts) {
    PhysicsWorld world;
    BodyId ground = world.CreateBody(Box({0, -1, 0}, {10, 1, 10}));
    BodyId ball = world.CreateBody(Sphere({0, 0.5f, 0}, 0.5f));
    for (int i = 0; i < 20; ++i) world.Step(kStep);
    world.SetEnabled(ground, false);
    EXPECT_FALSE(world.IsEnabled(ground));
    for (int i = 0; i < 50; ++i) world.Step(kStep);
    EXPECT_LT(world.GetPosition(ball).y, -1.0f);
}

TEST(PhysicsBodies, StaleIdsAreDetected) {
    PhysicsWorld world;
    BodyId first = world.CreateBody(Box({}, {1, 1, 1}));
    world.DestroyBody(first);
    world.DestroyBody(first);  // twice is harmless
    BodyId second = world.CreateBody(Box({}, {1, 1, 1}));
    EXPECT_EQ(second.index, first.index);  // the slot is reused...
    EXPECT_NE(second, first);              // ...under a new generation
    EXPECT_FALSE(world.IsAlive(first));
    EXPECT_TRUE(world.IsAlive(second));
    EXPECT_EQ(world.BodyCount(), 1);
    EXPECT_THROW(world.GetPosition(first), EngineError);
    EXPECT_THROW(world.SetEnabled(BodyId{}, false), EngineError);
    EXPECT_THROW(world.SetLayer(second, 32), EngineError);
    EXPECT_THROW(world.SetMass(second, 0), EngineError);
    EXPECT_THROW(world.SetPosition(second, {NAN, 0, 0}), EngineError);
    BodyDesc bad = Box({}, {1, 1, 1});
    bad.layer = -1;
    EXPECT_THROW(world.CreateBody(bad), EngineError);
}

TEST(PhysicsBodies, ForcesAndVelocitiesMoveADynamicBody) {
    PhysicsWorld world;
    world.SetGravity({0, 0, 0});
    BodyId ball = world.CreateBody(Sphere({}, 0.5f));
    world.SetMass(ball, 2);
    world.AddImpulse(ball, {4, 0, 0});  // 4 N s on 2 kg: 2 m/s
    EXPECT_NEAR(world.GetLinearVelocity(ball).x, 2.0f, 1e-5f);
    world.SetAngularVelocity(ball, {0, 90, 0});
    EXPECT_NEAR(world.GetAngularVelocity(ball).y, 90.0f, 1e-3f);
    world.SetLinearVelocity(ball, {});
    world.SetAngularVelocity(ball, {});
    world.AddForce(ball, {0, 0, 20});  // 10 m/s^2 for one step
    world.Step(kStep);
    EXPECT_NEAR(world.GetLinearVelocity(ball).z, 0.2f, 1e-4f);
    EXPECT_TRUE(ApproxEqual(world.GetPosition(ball), {0, 0, 0.004f}, 1e-4f));
}

}  // namespace
}  // namespace korvel
