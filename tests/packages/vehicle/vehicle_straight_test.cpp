// A car with its steering centred runs straight at full throttle, on a long box road (a scaled
// box collider, as the test track's road is) and on a flat height field, whatever its heading.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/packages/driving_fixture.h"

namespace korvel::testing {
namespace {

using VehicleStraight = Driving;

// The test track's road: a box 12 m wide and `length` long, its top at y = 0, scaled from a
// unit box collider, turned `yaw` degrees about the origin.
void BoxRoad(Scene& scene, float length, float yaw) {
    SceneObject& road = scene.CreateObject("Road");
    const Quaternion turn = Quaternion::Euler(0, yaw, 0);
    road.placement().SetPositionAndRotation(turn * Vector3{0, -0.5f, length / 2 - 20}, turn);
    road.placement().SetLocalScale({12, 1, length});
    road.AddComponent<BoxCollider>();
}

TEST_F(VehicleStraight, ACarWithCentredSteeringRunsStraight) {
    struct Case {
        bool boxRoad;
        float yaw;  // heading of the road and the car, degrees
    };
    for (Case c : {Case{true, 0}, Case{true, 90}, Case{true, -37}, Case{false, 0}, Case{false, 90},
                   Case{false, -37}}) {
        SCOPED_TRACE(::testing::Message()
                     << (c.boxRoad ? "box road" : "height field") << ", heading " << c.yaw);
        if (c.boxRoad)
            BoxRoad(scene, 400, c.yaw);
        else
            Ground(800);
        VehicleController& car = Car("Car", 0, 0, c.yaw);
        Step(Frames(1));
        const Vector3 start = car.placement().position();
        const Vector3 ahead = Quaternion::Euler(0, c.yaw, 0) * Vector3::Forward();
        car.Drive(1, 0, 0);
        float along = 0;
        for (int i = 0; i < Frames(30) && along < 220; ++i) {
            Step();
            along = Dot(car.placement().position() - start, ahead);
        }
        ASSERT_GT(along, 220);
        // A few centimetres per 100 m at most, still heading the same way.
        const Vector3 off = car.placement().position() - start - ahead * along;
        EXPECT_LT(std::sqrt(off.x * off.x + off.z * off.z), 0.03f * along / 100);
        const Vector3 f = car.placement().forward();
        EXPECT_LT(Angle(Vector3{f.x, 0, f.z}, ahead), 0.05f);
        for (SceneObject* o : scene.objects()) scene.DestroyAtOnce(*o);
    }
}

}  // namespace
}  // namespace korvel::testing
