// The raycast vehicle on the physics world directly: a parked car stands on its wheels on box
// ground of any size and on a height field, and its speed reads zero while the suspension
// settles and bounces.
#include "engine/physics/raycast_vehicle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/physics_world.h"

namespace korvel {
namespace {

constexpr float kStep = 0.02f;

struct Ground {
    const char* name;
    Shape shape;
    Vector3 position;  // puts the ground's top at y = 0 under the origin
};

Shape Grid(float size) {
    HeightFieldShape g;
    g.columns = g.rows = 2;
    g.sizeX = g.sizeZ = size;
    g.heights.assign(4, 0.0f);
    return g;
}

TEST(RaycastVehicle, AParkedCarStandsOnItsWheelsOnAnyGroundAndReadsNoSpeed) {
    const std::vector<Ground> grounds = {
        {"small box", BoxShape{{20, 0.5f, 20}}, {0, -0.5f, 0}},
        {"2 km box", BoxShape{{2000, 0.5f, 2000}}, {0, -0.5f, 0}},
        {"3 km box", BoxShape{{3000, 1, 3000}}, {0, -1, 0}},
        {"height field", Grid(400), {-200, 0, -200}},
    };
    for (const Ground& g : grounds) {
        SCOPED_TRACE(g.name);
        PhysicsWorld world;
        BodyDesc ground;
        ground.shape = g.shape;
        ground.position = g.position;
        world.CreateBody(ground);
        const VehicleSettings settings;
        // Dropped from a little above its resting height, so the suspension bounces at first.
        const BodyId chassis = world.CreateBody(ChassisBodyDesc(settings, {0, 0.75f, 0}));
        RaycastVehicle car(world, chassis, settings);
        float fastest = 0;
        for (int i = 0; i < 150; ++i) {
            world.Step(kStep);
            fastest = std::max(fastest, std::fabs(car.Speed()));
        }
        for (int w = 0; w < car.WheelCount(); ++w) EXPECT_TRUE(car.IsWheelGrounded(w)) << w;
        // On its springs: the chassis box (bottom 0.15 m below the body) well clear of the
        // ground, sagged by about g / (4 k) = 0.1 m from the unloaded 0.67 m.
        EXPECT_NEAR(world.GetPosition(chassis).y, 0.57f, 0.03f);
        // Up and down is no speed; the car stays where it was put.
        EXPECT_LT(fastest, 0.01f);
        EXPECT_LT(std::hypot(world.GetPosition(chassis).x, world.GetPosition(chassis).z), 0.005f);
    }
}

}  // namespace
}  // namespace korvel
