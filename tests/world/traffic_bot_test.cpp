// Bots on real cars: a queue stops bumper to bumper behind a car standing ahead (another bot
// on the circuit, or any car the ray finds), bots keep their lane, and a bot that turned over
// or left its route is put back in its lane, upright.
#include "world/traffic_bot.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "packages/waypoints/waypoint_follower.h"
#include "tests/packages/driving_fixture.h"

namespace korvel::testing {
namespace {

class Bots : public Driving {
  protected:
    Bots() { Ground(700); }

    WaypointCircuit& Route(const std::vector<Vector3>& corners) {
        SceneObject& o = scene.CreateObject("Route");
        auto& c = o.AddComponent<WaypointCircuit>();
        for (Vector3 p : corners) scene.CreateObject("W", &o).placement().SetPosition(p);
        return c;
    }
    // A bot as the routes make them: follower, bot rules, tag.
    TrafficBot& Bot(const char* name, WaypointCircuit& route, float z, float lane = 0) {
        VehicleController& car = Car(name, lane, z);
        car.object().SetTag("AICars");
        auto& f = car.object().AddComponent<WaypointFollower>();
        f.SetCircuit(&route);
        f.laneOffset = lane;
        return car.object().AddComponent<TrafficBot>();
    }
    static WaypointFollower& FollowerOf(TrafficBot& b) {
        return b.object().RequireComponent<WaypointFollower>();
    }
    static float Gap(const SceneObject& rear, const SceneObject& front) {
        return Distance(rear.placement().position(), front.placement().position()) - 3.9f;
    }

    // A long, thin loop: 250 m straight up x = 0, back down x = 40.
    std::vector<Vector3> loop_ = {{0, 0, -50}, {0, 0, 250}, {40, 0, 250}, {40, 0, -50}};
};

TEST_F(Bots, AQueueStopsBumperToBumperBehindABotStandingAhead) {
    WaypointCircuit& route = Route(loop_);
    TrafficBot& front = Bot("Front", route, 60);
    FollowerOf(front).cruiseSpeed = 0;  // stands, braked
    TrafficBot& rear = Bot("Rear", route, 0);
    float closest = 1e9f;
    for (int i = 0; i < Frames(25); ++i) {
        Step();
        closest = std::min(closest, Gap(rear.object(), front.object()));
    }
    EXPECT_GT(closest, 1);                             // never rammed
    EXPECT_LT(Gap(rear.object(), front.object()), 5);  // but closed up
    EXPECT_LT(std::fabs(rear.object().RequireComponent<VehicleController>().currentSpeed()), 0.3f);
    EXPECT_GT(rear.carAhead, 0);
    EXPECT_EQ(rear.resets, 0);  // waiting in a queue is not being stuck
}

TEST_F(Bots, TheyAlsoStopBehindACarThatIsNoBot) {
    WaypointCircuit& route = Route(loop_);
    VehicleController& player = Car("Player", 0, 60);
    player.object().SetTag("Player");
    TrafficBot& rear = Bot("Rear", route, 0);
    float closest = 1e9f;
    for (int i = 0; i < Frames(25); ++i) {
        Step();
        closest = std::min(closest, Gap(rear.object(), player.object()));
    }
    EXPECT_GT(closest, 1);
    EXPECT_LT(Gap(rear.object(), player.object()), 5);
    EXPECT_NEAR(player.placement().position().z, 60, 0.2);  // untouched
}

TEST_F(Bots, TheyKeepTheirLaneRightOfTheRoute) {
    WaypointCircuit& route = Route(loop_);
    TrafficBot& bot = Bot("Bot", route, -40, 2);
    float worst = 0;
    for (int i = 0; i < Frames(18); ++i) {
        Step();
        const Vector3 p = bot.placement().position();
        if (p.z > 0 && p.z < 200) worst = std::max(worst, std::fabs(p.x - 2));
    }
    EXPECT_GT(bot.placement().position().z, 150);
    EXPECT_LT(worst, 0.5f);
}

TEST_F(Bots, ATurnedOverOrLostBotIsPutBackInItsLane) {
    WaypointCircuit& route = Route(loop_);
    TrafficBot& bot = Bot("Bot", route, 0, 2);
    Step(Frames(3));
    Placement& p = bot.placement();
    // On its roof.
    p.SetPositionAndRotation(p.position() + Vector3{0, 1.5f, 0}, Quaternion::Euler(0, 0, 180));
    bot.object().RequireComponent<RigidBody>().MoveToPlacement();
    Step(Frames(1.5f));
    EXPECT_EQ(bot.resets, 0);
    Step(Frames(1));
    EXPECT_EQ(bot.resets, 1);
    Step(Frames(2));
    EXPECT_LT(Tilt(bot.object().RequireComponent<VehicleController>()), 5);
    EXPECT_NEAR(p.position().x, 2, 0.6);

    // Far off its route.
    p.SetPosition(p.position() + Vector3{-60, 0, 0});
    bot.object().RequireComponent<RigidBody>().MoveToPlacement();
    Step(Frames(2.5f));
    EXPECT_EQ(bot.resets, 2);
    Step(Frames(2));
    EXPECT_NEAR(p.position().x, 2, 0.6);
    EXPECT_GT(FollowerOf(bot).targetSpeed, 1);
}

}  // namespace
}  // namespace korvel::testing
