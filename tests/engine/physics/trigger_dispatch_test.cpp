// Trigger and collision callbacks on scene objects: enter, a stay every step, leave, on the
// components of both objects; leaves when a collider goes away; collision begins with their
// contact data; handlers that destroy what they are told about.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/engine/physics/scene_physics_fixture.h"

namespace korvel::testing {
namespace {

using Trigger = ScenePhysics;

int FrameOf(const std::string& line) {
    return std::stoi(line.substr(line.find('@') + 1));
}

TEST_F(Trigger, ABodyCrossingGivesEnterAStayEveryStepThenLeaveOnBothObjects) {
    SceneObject& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    SceneObject& ball = Ball("Ball", {0, 0, -3}, {0, 0, 10});
    Record(zone);
    Record(ball);
    Step(40);  // 8 m at 10 m/s: through the zone and out

    for (const char* side : {"Zone", "Ball"}) {
        const std::string other = side == std::string("Zone") ? "Ball" : "Zone";
        std::vector<std::string> mine;
        for (const std::string& l : log)
            if (l.rfind(side, 0) == 0) mine.push_back(l);
        ASSERT_GE(mine.size(), 3u) << side;
        EXPECT_EQ(mine.front().substr(0, mine.front().find(" @")),
                  std::string(side) + " enter " + other);
        EXPECT_EQ(mine.back().substr(0, mine.back().find(" @")),
                  std::string(side) + " leave " + other);
        for (std::size_t i = 1; i + 1 < mine.size(); ++i) {
            EXPECT_EQ(mine[i].substr(0, mine[i].find(" @")), std::string(side) + " stay " + other);
            EXPECT_EQ(FrameOf(mine[i]), FrameOf(mine[i - 1]) + 1) << "a stay every step";
        }
        // Overlap lasts while the ball (1 m) is within the 2 m zone: about 3 m, 15 steps.
        EXPECT_NEAR(static_cast<double>(mine.size()), 16.0, 3.0) << side;
    }
    // The zone's callbacks come before the ball's within one step.
    EXPECT_EQ(Events().front(), "Zone enter Ball");
    EXPECT_NEAR(ball.placement().position().z, -3 + 10 * 40 * Time::physicsStep(), 1e-2);
}

TEST_F(Trigger, TwoStaticCollidersNeverReport) {
    Record(Box("Zone", {0, 0, 0}, {2, 2, 2}, true));
    Record(Box("Wall", {0, 0, 0}));
    Step(3);
    EXPECT_TRUE(log.empty());
}

// Each way a collider can stop existing for physics, done to the body or to the zone while
// the body is inside: a leave at once (or at the frame's end for a deferred destroy) to the
// objects still there, and nothing afterwards.
struct GoneCase {
    const char* name;
    bool onZone;  // act on the zone's object instead of the ball's
    std::function<void(Scene&, SceneObject&)> act;
    bool atOnce;
    std::vector<std::string> expected;
};

class ColliderGoing : public ScenePhysics, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(ColliderGoing, LeavesItsTriggersWithALeave) {
    const GoneCase& gc = GetParam();
    SceneObject& zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    SceneObject& ball = Ball("Ball", {0, 0, 0}, {});
    Record(zone);
    Record(ball);
    Step(3);
    ASSERT_EQ(Events().front(), "Zone enter Ball");
    log.clear();

    gc.act(scene, gc.onZone ? zone : ball);
    if (!gc.atOnce) {
        EXPECT_TRUE(log.empty());
        Step();
    }
    EXPECT_EQ(Events(), gc.expected);
    log.clear();
    Step(3);
    EXPECT_TRUE(log.empty());
}

Collider& ColliderOn(SceneObject& o) {
    return *o.GetComponent<Collider>();
}

using Lines = std::vector<std::string>;
INSTANTIATE_TEST_SUITE_P(
    Ways, ColliderGoing,
    ::testing::Values(
        GoneCase{"BallColliderDisabled", false,
                 [](Scene&, SceneObject& o) { ColliderOn(o).SetEnabled(false); }, true,
                 Lines{"Zone leave Ball", "Ball leave Zone"}},
        GoneCase{"BallDeactivated", false, [](Scene&, SceneObject& o) { o.SetActive(false); }, true,
                 Lines{"Zone leave Ball"}},
        GoneCase{"BallDestroyedAtOnce", false, [](Scene& s, SceneObject& o) { s.DestroyAtOnce(o); },
                 true, Lines{"Zone leave Ball"}},
        GoneCase{"BallDestroyedAtFrameEnd", false, [](Scene& s, SceneObject& o) { s.Destroy(o); },
                 false, Lines{"Zone stay Ball", "Ball stay Zone", "Zone leave Ball"}},
        GoneCase{"BallColliderRemoved", false,
                 [](Scene& s, SceneObject& o) { s.DestroyAtOnce(ColliderOn(o)); }, true,
                 Lines{"Zone leave Ball", "Ball leave Zone"}},
        GoneCase{"ZoneColliderDisabled", true,
                 [](Scene&, SceneObject& o) { ColliderOn(o).SetEnabled(false); }, true,
                 Lines{"Zone leave Ball", "Ball leave Zone"}},
        GoneCase{"ZoneDeactivated", true, [](Scene&, SceneObject& o) { o.SetActive(false); }, true,
                 Lines{"Ball leave Zone"}},
        GoneCase{"ZoneDestroyedAtOnce", true, [](Scene& s, SceneObject& o) { s.DestroyAtOnce(o); },
                 true, Lines{"Ball leave Zone"}}),
    [](const ::testing::TestParamInfo<GoneCase>& i) { return std::string(i.param.name); });

TEST_F(Trigger, ADisabledColliderEntersAgainWhenEnabled) {
    Record(Box("Zone", {0, 0, 0}, {4, 4, 4}, true));
    SceneObject& ball = Ball("Ball", {0, 0, 0}, {});
    Step(2);
    ball.GetComponent<Collider>()->SetEnabled(false);
    Step(2);
    ball.GetComponent<Collider>()->SetEnabled(true);
    Step(2);
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"Zone enter Ball", "Zone stay Ball", "Zone leave Ball",
                                        "Zone enter Ball", "Zone stay Ball"}));
}

// A prop that removes what touches it at once, and one that removes itself.
class DestroyOnEnter : public Component {
  public:
    bool self = false;
    void OnBodyEnter(Collider& other) override {
        object().scene().DestroyAtOnce(self ? object() : other.object());
    }
};

TEST_F(Trigger, AHandlerDestroyingTheBodyAtOnceEndsItsEventsCleanly) {
    SceneObject& zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    zone.AddComponent<DestroyOnEnter>();
    Record(zone);
    SceneObject& ball = Ball("Ball", {0, 0, 0}, {});
    Record(ball);
    Ball("Other", {0.5f, 0, 0}, {});
    Step(3);
    // The zone's recorder comes after the destroying component: it hears only the leave.
    std::vector<std::string> ev = Events();
    EXPECT_TRUE(std::find(ev.begin(), ev.end(), "Zone leave Ball") != ev.end());
    EXPECT_TRUE(std::find(ev.begin(), ev.end(), "Zone stay Ball") == ev.end());
    EXPECT_EQ(scene.FindByName("Ball"), nullptr);
    EXPECT_EQ(scene.FindByName("Other"), nullptr);
    EXPECT_EQ(physics.world().BodyCount(), 1);
}

TEST_F(Trigger, AHandlerDestroyingItsOwnTriggerStopsTheStep) {
    SceneObject& zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    zone.AddComponent<DestroyOnEnter>().self = true;
    Record(Ball("A", {0, 0, 0}, {}));
    Record(Ball("B", {0.2f, 0, 0}, {}));
    Step(3);
    // Each ball hears the zone leave (it was gone before they heard the enter).
    for (const std::string& l : Events()) EXPECT_EQ(l.find("stay"), std::string::npos) << l;
    EXPECT_EQ(scene.FindByName("Zone"), nullptr);
}

TEST_F(Trigger, CollisionBeginReachesBothObjectsWithPointNormalAndSpeed) {
    SceneObject& ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject& ball = scene.CreateObject("Ball");
    ball.placement().SetPosition({0, 2, 0});
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<RigidBody>();
    ContactRecorder& g = Record(ground);
    ContactRecorder& b = Record(ball);
    Step(60);
    ASSERT_EQ(g.collisions.size(), 1u) << "a resting ball begins once";
    ASSERT_EQ(b.collisions.size(), 1u);
    EXPECT_EQ(&g.collisions[0].other(), ball.GetComponent<Collider>());
    EXPECT_EQ(&b.collisions[0].other(), ground.GetComponent<Collider>());
    EXPECT_NEAR(b.collisions[0].point.y, 0, 0.1);
    // Normals point from the other collider towards the receiver.
    EXPECT_GT(b.collisions[0].normal.y, 0.9f);
    EXPECT_LT(g.collisions[0].normal.y, -0.9f);
    // Dropped 1.5 m: about 5.4 m/s when it lands; the ground sees the ball coming down.
    EXPECT_NEAR(g.collisions[0].relativeVelocity.y, -5.4, 0.4);
    EXPECT_NEAR(b.collisions[0].relativeVelocity.y, 5.4, 0.4);
    EXPECT_NEAR(ball.placement().position().y, 0.5, 0.05) << "resting on the ground";
    EXPECT_EQ(Events().front(), "Ground hit Ball");
}

}  // namespace
}  // namespace korvel::testing

namespace korvel::testing {
namespace {

TEST_F(Trigger, ASceneLoadTellsOnlyTheSurvivorsAndAQuitTellsNobody) {
    Record(Box("Zone", {0, 0, 0}, {4, 4, 4}, true));
    SceneObject& keeper = Ball("Keeper", {0, 0, 0}, {});
    keeper.MarkSurviveLoads();
    Record(keeper);
    Record(Ball("Goner", {0.5f, 0, 0}, {}));
    Step(2);
    log.clear();

    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / "empty.scene.json";
    std::ofstream(file) << R"({"objects": [{"name": "Zone2", "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [4, 4, 4]}}]}]})";
    ASSERT_FALSE(engine.LoadSceneNow({"next", file}));
    EXPECT_EQ(Events(), (std::vector<std::string>{"Keeper leave Zone"}));

    log.clear();
    Step(2);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Keeper enter Zone2", "Keeper stay Zone2"}));
    log.clear();
    engine.Quit();
    scene.DestroyAtOnce(*scene.FindByName("Zone2"));
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace korvel::testing

namespace korvel::testing {
namespace {

TEST_F(Trigger, ABodyAtRestInsideKeepsStaying) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    Record(Box("Pump", {0, 1, 0}, {4, 2, 4}, true));
    SceneObject& car = scene.CreateObject("Car");
    car.placement().SetPosition({0, 0.6f, 0});
    car.AddComponent<BoxCollider>();
    car.AddComponent<RigidBody>();
    Step(300);  // 6 s: long enough for the body to come to rest and be put to sleep
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(Events().front(), "Pump enter Car");
    EXPECT_EQ(Events().back(), "Pump stay Car");
    EXPECT_EQ(log.size(), 300u) << "an enter, then a stay every step";
}

}  // namespace
}  // namespace korvel::testing
