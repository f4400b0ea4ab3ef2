// The floor under the playable ground: a car that drives off the edge of the world is caught
// below the lowest ground and put back where it last stood; a bot goes back onto its route.
#include "world/respawn_floor.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "packages/waypoints/waypoint_follower.h"
#include "tests/packages/driving_fixture.h"

namespace korvel::testing {
namespace {

class Floor : public Driving {
  protected:
    RespawnFloor& MakeFloor() { return scene.CreateObject("Floor").AddComponent<RespawnFloor>(); }
};

TEST_F(Floor, LiesUnderTheLowestGround) {
    Ground(100);
    SceneObject& ramp = scene.CreateObject("Ramp");
    ramp.placement().SetPositionAndRotation({0, -4, 80}, Quaternion::Euler(30, 0, 0));
    ramp.AddComponent<BoxCollider>().size = {10, 2, 10};
    SceneObject& crate = scene.CreateObject("Crate");  // moved by physics: no ground
    crate.placement().SetPosition({0, -50, 0});
    crate.AddComponent<BoxCollider>();
    crate.AddComponent<RigidBody>().isKinematic = true;
    // The ramp's lowest corner: 1 m of thickness and 5 m of tilted length below its centre.
    const float lowest = -4 - std::cos(30 * kDegToRad) - 5 * std::sin(30 * kDegToRad);
    ASSERT_TRUE(LowestGround(scene));
    EXPECT_NEAR(*LowestGround(scene), lowest, 1e-3);
    RespawnFloor& floor = MakeFloor();
    Step();
    EXPECT_NEAR(floor.floorHeight, lowest - 20, 1e-3);
}

// The player holds the throttle: the car leaves the ground again and again and is caught every
// time, never far below it.
TEST_F(Floor, ACarThatDrivesOffTheEdgeIsPutBackWhereItStood) {
    Ground(120);
    VehicleController& car = Car("Player", 0, 0);
    car.object().SetTag("Player");
    car.throttle = 1;
    RespawnFloor& floor = MakeFloor();
    float lowest = 0;
    int caught = 0;
    for (int i = 0; i < Frames(60); ++i) {
        Step();
        lowest = std::min(lowest, car.placement().position().y);
        if (floor.catches == caught) continue;
        // Just put back: inside the edge (at z = 60), on the ground, upright, facing on.
        caught = floor.catches;
        const Vector3 p = car.placement().position();
        EXPECT_LT(p.z, 57);
        EXPECT_GT(p.z, 20);
        EXPECT_NEAR(p.y, 0.67f + car.settings.resetLift, 0.05f);
        EXPECT_LT(Tilt(car), 1);
        EXPECT_NEAR(std::remainder(car.placement().eulerAngles().y, 360.0f), 0, 1);
    }
    EXPECT_GE(floor.catches, 2);
    EXPECT_GT(lowest, floor.floorHeight - 2);
    EXPECT_FLOAT_EQ(floor.floorHeight, -20);
}

TEST_F(Floor, AFallenBotGoesBackOntoItsRoute) {
    Ground(300);
    SceneObject& route = scene.CreateObject("Route");
    auto& circuit = route.AddComponent<WaypointCircuit>();
    for (Vector3 w : {Vector3{0, 0, 0}, Vector3{0, 0, 100}, Vector3{50, 0, 100}})
        scene.CreateObject("W", &route).placement().SetPosition(w);
    VehicleController& bot = Car("Bot", 0, 10);
    auto& follower = bot.object().AddComponent<WaypointFollower>();
    follower.SetCircuit(&circuit);
    RespawnFloor& floor = MakeFloor();
    Step(Frames(3));
    bot.placement().SetPosition({-8, -30, 40});  // fell through the ground beside the road
    bot.object().RequireComponent<RigidBody>().MoveToPlacement();
    Step();
    EXPECT_EQ(floor.catches, 1);
    EXPECT_NEAR(bot.placement().position().x, 0, 0.1);
    EXPECT_NEAR(bot.placement().position().z, 40, 2);
    const float along = follower.progressDistance;
    Step(Frames(3));
    EXPECT_LT(Tilt(bot), 5);
    EXPECT_GT(follower.progressDistance, along + 5);  // drives on
}

}  // namespace
}  // namespace korvel::testing
