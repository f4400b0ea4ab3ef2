// The vehicle controller on the physics world's raycast vehicle: driving forward and in
// reverse, the sign of the steering angle, the city-car tuning, and the reset.
#include <gtest/gtest.h>

#include "engine/scene/scene_file.h"
#include "tests/packages/driving_fixture.h"

namespace korvel::testing {
namespace {

// Turns km/h into the metres per second that the controller reports: 100 * kKmh is about 27.8.
constexpr float kKmh = 1 / 3.6f;

using VehicleDriving = Driving;

// Where the car's nose points seen from above, degrees clockwise from +z.
float Heading(const VehicleController& car) {
    // With x as the first argument, +z gives 0 and +x gives 90; results run from -180 to 180. Roll
    // about the nose does not change it, so it also works for a car on its side.
    const Vector3 f = car.placement().forward();
    return std::atan2(f.x, f.z) * kRadToDeg;
}

TEST_F(VehicleDriving, ACarSettlesOnItsWheelsAndAcceleratesForward) {
    Ground(400);
    VehicleController& car = Car("Car", 0, -150);
    // A second to drop onto the suspension and come to rest, so that the start position and speed
    // are not taken in mid-settling.
    Step(Frames(1));
    ASSERT_TRUE(car.onPhysics());
    EXPECT_NEAR(car.currentSpeed(), 0, 0.05f);
    const Vector3 start = car.placement().position();

    // The arguments are throttle, brake and steering. One call is enough: the command stays in
    // force over the following steps until the next one.
    car.Drive(1, 0, 0);
    float seconds = 0;
    // The time limit ends the loop for a car that never gets to 100 km/h; the upper bound below
    // then fails instead of the test hanging.
    while (car.currentSpeed() < 100 * kKmh && seconds < 20) {
        Step();
        seconds += Time::physicsStep();
    }
    // 0-100 km/h in about 10 s, straight ahead along +z, upright.
    EXPECT_GT(seconds, 8.5f);
    EXPECT_LT(seconds, 11.5f);
    const Vector3 moved = car.placement().position() - start;
    // Steady acceleration to 27.8 m/s in 10 s covers about 139 m, so 100 m leaves room for an
    // uneven pull.
    EXPECT_GT(moved.z, 100);
    EXPECT_LT(std::fabs(moved.x), 1);
    EXPECT_LT(Tilt(car), 3);
}

TEST_F(VehicleDriving, TopSpeedIsAbout160KilometresAnHour) {
    // The ground must outlast a minute at full speed: even 170 km/h covers about 2830 m, and 2900
    // m lie ahead of the start at z = -1400.
    Ground(3000);
    VehicleController& car = Car("Car", 0, -1400);
    Step(Frames(1));
    car.Drive(1, 0, 0);
    Step(Frames(60));
    EXPECT_GT(car.currentSpeed(), 150 * kKmh);
    EXPECT_LT(car.currentSpeed(), 170 * kKmh);
}

TEST_F(VehicleDriving, ReversingReportsANegativeSpeed) {
    Ground(200);
    VehicleController& car = Car("Car", 0, 0);
    Step(Frames(1));
    car.Drive(-1, 0, 0);
    Step(Frames(4));
    EXPECT_LT(car.currentSpeed(), -2);
    // The speed may pass the reverse limit by up to half a metre per second.
    EXPECT_GT(car.currentSpeed(), -car.settings.maxReverseSpeed - 0.5f);
    EXPECT_LT(car.placement().position().z, -3);

    // Forward throttle while reversing brakes first, then drives forward.
    car.Drive(1, 0, 0);
    // These four seconds have to cover both stopping from reverse and pulling away.
    Step(Frames(4));
    EXPECT_GT(car.currentSpeed(), 1);
}

TEST_F(VehicleDriving, SteeringRightIsAPositiveAngleAndTurnsClockwise) {
    Ground(200);
    struct Case {
        float steer;
        float sign;
    };
    // Multiplying by the sign lets one set of checks serve both directions: a left angle of -25
    // times -1 is 25, which passes the limit of 20.
    for (Case c : {Case{1, 1}, Case{-1, -1}}) {
        VehicleController& car = Car("Car", 0, -50);
        Step(Frames(1));
        car.Drive(0.5f, 0, c.steer);
        Step(Frames(3));
        EXPECT_GT(car.steeringAngle() * c.sign, 20) << c.steer;
        EXPECT_LE(std::fabs(car.steeringAngle()), car.settings.maxSteerAngle) << c.steer;
        // Seen from above a right turn heads from +z towards +x.
        EXPECT_GT(car.placement().forward().x * c.sign, 0.2f) << c.steer;
        EXPECT_GT(car.placement().position().x * c.sign, 0.5f) << c.steer;
        // The next pass puts its car at the same spot, so this one has to be gone by then.
        scene.DestroyAtOnce(car.object());
    }
}

TEST_F(VehicleDriving, ThePlayerSteersWithTheArrowsOrByTiltWhenAsked) {
    Ground(200);
    VehicleController& keys = Car("Keys", -10, -50);
    VehicleController& tilt = Car("Tilt", 10, -50);
    // Both cars read the same input and differ only in tiltSteering. The key says right and the
    // tilt says left, so a car listening to the wrong source turns the wrong way.
    keys.playerInput = tilt.playerInput = true;
    tilt.tiltSteering = true;
    InputEvent right;
    right.type = InputEvent::Type::KeyDown;
    right.key = Key::Right;
    InputEvent leanLeft;
    leanLeft.type = InputEvent::Type::Axis;
    leanLeft.axis = "Tilt";
    leanLeft.value = -1;
    // Both events are sent once. No release follows, so the key stays down and the axis keeps its
    // value during the steps below.
    engine.Frame(Time::physicsStep(), {right, leanLeft});
    Step(Frames(0.2f));
    EXPECT_GT(keys.steeringAngle(), 20);   // the arrow key steers the keyboard car right
    EXPECT_LT(tilt.steeringAngle(), -20);  // the tilted device steers its car left, keys aside
    // Input state is shared and does not go away with this engine; the held key and the tilt would
    // carry over into later tests.
    Input::Reset();
}

TEST_F(VehicleDriving, AFullLockTurnAt40KilometresAnHourStaysOnItsWheels) {
    Ground(400);
    VehicleController& car = Car("Car", 0, -150);
    Step(Frames(1));
    car.Drive(1, 0, 0);
    // Up to 20 s to get to 40 km/h, about 11.1 m/s, leaving as soon as it is reached so the turn
    // starts near that speed.
    for (int i = 0; i < Frames(20) && car.currentSpeed() < 40 * kKmh; ++i) Step();
    ASSERT_GE(car.currentSpeed(), 40 * kKmh);
    // 100 m/s is beyond anything the car reaches, so the first sample replaces it.
    float worstTilt = 0, slowest = 100;
    for (int i = 0; i < Frames(10); ++i) {
        // Full lock throughout, with the throttle on below 40 km/h and off above it. The command
        // is given anew each step because the choice depends on the current speed.
        car.Drive(car.currentSpeed() < 40 * kKmh ? 1.0f : 0.0f, 0, 1);
        Step();
        worstTilt = std::max(worstTilt, Tilt(car));
        // The first two seconds, while the car goes from straight running into the circle, are
        // left out of the minimum.
        if (i > Frames(2)) slowest = std::min(slowest, car.currentSpeed());
    }
    EXPECT_LT(worstTilt, 10);
    EXPECT_GT(slowest, 5);  // it keeps going round, neither spun out nor stuck
    // A standing car is at about 0.62, so below 1 it has neither taken off nor climbed onto its
    // side.
    EXPECT_LT(car.placement().position().y, 1);
}

TEST_F(VehicleDriving, AnIdleCarIsHeldOnASlopeAndDrivesOffWhenAsked) {
    // A 10 % slope rising towards +z: 20 m over 200 m.
    SceneObject& hill = Ground(200);
    hill.GetComponent<TerrainCollider>()->size.y = 20;
    // The first two samples lie on the low z edge and the last two on the high one. They are
    // scaled by size.y, giving heights 0 and 20.
    hill.GetComponent<TerrainCollider>()->heights = {0, 0, 1, 1};
    VehicleController& car = Car("Car", 0, 0);
    // Halfway up the slope the ground is at 10, so the car starts just above it and settles during
    // the first three seconds.
    car.placement().SetPosition({0, 10.7f, 0});
    Step(Frames(3));
    const Vector3 parked = car.placement().position();
    Step(Frames(3));
    // Unbraked it would roll metres downhill in these 3 s; held, it creeps a few centimetres.
    EXPECT_LT(Distance(car.placement().position(), parked), 0.2f);
    EXPECT_NEAR(car.currentSpeed(), 0, 0.1f);

    car.Drive(1, 0, 0);
    Step(Frames(3));
    // Towards +z is uphill, so the hold has to let go and the engine has to beat the slope.
    EXPECT_GT(car.placement().position().z, parked.z + 3);
}

TEST_F(VehicleDriving, ResetLevelsACarLyingOnItsSideAndStopsIt) {
    Ground(200);
    VehicleController& car = Car("Car", 10, 20, 30);
    Step(Frames(1));
    // Roll it onto its side, still moving and spinning.
    car.placement().SetPositionAndRotation({10, 0.9f, 20}, Quaternion::Euler(0, 30, 90));
    auto* rb = car.object().GetComponent<RigidBody>();
    // The pose was set on the object; the body has to take it over before it is given its
    // velocities.
    rb->MoveToPlacement();
    rb->SetVelocity({3, 0, 2});
    rb->SetAngularVelocity({0, 90, 40});
    Step(Frames(0.5f));
    // Makes sure that the car is still lying down after half a second; had it righted itself, the
    // reset would have nothing to prove.
    ASSERT_GT(Tilt(car), 60);
    // Taken directly before the reset, which must keep the heading and raise the car by resetLift
    // from this height.
    const Vector3 before = car.placement().position();
    const float heading = Heading(car);

    car.ResetVehicle();
    // No step runs between the reset and these checks, so the reset itself must have levelled,
    // lifted and stopped the car.
    EXPECT_NEAR(Tilt(car), 0, 0.1f);
    EXPECT_NEAR(Heading(car), heading, 0.5f);
    EXPECT_NEAR(car.placement().position().y, before.y + car.settings.resetLift, 0.01f);
    EXPECT_NEAR(car.currentSpeed(), 0, 1e-4f);
    EXPECT_EQ(rb->velocity, Vector3{});

    // It lands on its wheels and stays put.
    Step(Frames(2));
    // Two seconds to fall from the lift and settle. Landing may turn it slightly, so the heading
    // is allowed 2 degrees here instead of 0.5.
    EXPECT_LT(Tilt(car), 3);
    EXPECT_NEAR(car.currentSpeed(), 0, 0.05f);
    EXPECT_NEAR(Heading(car), heading, 2);
}

TEST_F(VehicleDriving, ResetStartsFromWhereTheCarWasMovedTo) {
    Ground(200);
    VehicleController& car = Car("Car", 0, 0);
    Step(Frames(1));
    car.Drive(1, 0, 0);
    Step(Frames(2));
    // A respawn moves the car by hand and then resets it.
    car.placement().SetPosition({10, 0.62f, 50});
    // The reset has to start from the object's new position; going by the body's last simulated
    // one would send the car back to where it had driven.
    car.ResetVehicle();
    // One step is enough to show whether the body came along, since a body left behind would pull
    // the car back.
    Step();
    EXPECT_NEAR(car.placement().position().x, 10, 0.05f);
    EXPECT_NEAR(car.placement().position().z, 50, 0.05f);
    EXPECT_NEAR(car.currentSpeed(), 0, 0.3f);
}

TEST_F(VehicleDriving, AKinematicCarMovedResetAndReleasedDrivesOnFromThere) {
    Ground(200);
    VehicleController& car = Car("Car", 10, -80);
    auto* rb = car.object().GetComponent<RigidBody>();
    Step(Frames(1));
    car.Drive(1, 0, 0);
    Step(Frames(2));
    // The way a respawn zone does it: hold the body, move the car, reset, let go.
    rb->SetKinematic(true);
    // Moving it relative to where it is keeps the driving height and leaves about half the ground
    // ahead.
    car.placement().SetPosition(car.placement().position() + Vector3{0, 0, 50});
    const Vector3 moved = car.placement().position();
    car.ResetVehicle();
    rb->SetKinematic(false);
    // Full throttle was the last command given; it is withdrawn so that the next second tests
    // standing still.
    car.Drive(0, 0, 0);
    Step(Frames(1));
    EXPECT_NEAR(car.placement().position().x, moved.x, 0.05f);
    EXPECT_NEAR(car.placement().position().z, moved.z, 0.05f);
    EXPECT_LT(Tilt(car), 2);
    EXPECT_NEAR(car.currentSpeed(), 0, 0.1f);
    // Driving off again shows that the body is moved by forces once more after its time as a
    // kinematic one.
    car.Drive(1, 0, 0);
    Step(Frames(2));
    EXPECT_GT(car.currentSpeed(), 2);
}

TEST_F(VehicleDriving, ACopiedCarDrivesOnABodyOfItsOwn) {
    Ground(200);
    VehicleController& original = Car("Car", -5, 0);
    // Copied before the first physics step, 10 m to the side, so the two cars cannot touch.
    SceneObject& copy = scene.Copy(original.object(), nullptr, {5, 0.62f, 0}, Quaternion{});
    auto& copied = copy.RequireComponent<VehicleController>();
    Step(Frames(1));
    copied.Drive(1, 0, 0);
    Step(Frames(2));
    EXPECT_TRUE(copied.onPhysics());
    EXPECT_GT(copied.currentSpeed(), 2);
    // Only the copy was told to drive. If the two shared a body or a command, the original would
    // move as well.
    EXPECT_NEAR(original.currentSpeed(), 0, 0.2f);
}

TEST_F(VehicleDriving, PlayerInputComesFromTheDrivingAxes) {
    Ground(200);
    VehicleController& car = Car("Car", 0, 0);
    car.playerInput = true;
    InputEvent forward;
    forward.type = InputEvent::Type::Axis;
    forward.axis = "Vertical";
    forward.value = 1;
    // The axis event is sent once and its value lasts, so the throttle is still 1 after two
    // seconds.
    engine.Frame(Time::physicsStep(), {forward});
    Step(Frames(2));
    EXPECT_FLOAT_EQ(car.throttle, 1);
    EXPECT_GT(car.currentSpeed(), 2);
}

// Without a physics body the car still drives, on the point-mass model of the same figures.
TEST(VehicleWithoutPhysics, DrivesLevelsAndStopsOnItsOwnModel) {
    Engine engine;
    // The time scale is shared state, and this test has no fixture to set it.
    Time::SetTimeScale(1);
    SceneObject& o = engine.scene().CreateObject("Car");
    auto& car = o.AddComponent<VehicleController>();
    car.playerInput = false;
    car.Drive(1, 0, 0);
    float seconds = 0;
    while (car.currentSpeed() < 100 * kKmh && seconds < 20) {
        engine.Frame(Time::physicsStep());
        seconds += Time::physicsStep();
    }
    EXPECT_FALSE(car.onPhysics());
    // The same bounds as for the car on physics, so the two models have to agree on 0-100 km/h.
    EXPECT_GT(seconds, 8.5f);
    EXPECT_LT(seconds, 11.5f);
    EXPECT_GT(o.placement().position().z, 100);

    // Turned by 45 degrees and rolled by 80: the reset must keep the first and remove the second.
    o.placement().SetRotation(Quaternion::Euler(0, 45, 80));
    const float y = o.placement().position().y;
    car.ResetVehicle();
    EXPECT_EQ(car.currentSpeed(), 0);
    EXPECT_NEAR(o.placement().eulerAngles().y, 45, 0.01f);
    EXPECT_NEAR(Angle(o.placement().up(), Vector3::Up()), 0, 0.01f);
    EXPECT_NEAR(o.placement().position().y, y + car.settings.resetLift, 1e-4f);
}

// The scene fields tune the settings the car is built from, and the dump writes them back by
// the same names.
TEST(VehicleFields, SceneFieldsTuneTheSettingsAndLayOutTheFourWheels) {
    // The loader finds a component by its type name, so the types have to be registered before the
    // text is read.
    RegisterVehicleComponents();
    Engine engine;
    const SceneFileResult r =
        LoadSceneText(engine.scene(), R"({"objects": [{"name": "Car", "components": [
        {"type": "VehicleController", "fields": {"engineForce": 5000, "resetLift": 1, "wheelBase": 3,
         "trackWidth": 2, "wheelHeight": 0.25, "wheelRadius": 0.4, "wheelFriction": 1.1}}]}]})",
                      "car.scene.json");
    ASSERT_TRUE(r.ok) << r.error;
    const VehicleSettings s =
        engine.scene().FindByName("Car")->GetComponent<VehicleController>()->Settings();
    EXPECT_EQ(s.engineForce, 5000);
    EXPECT_EQ(s.resetLift, 1);
    // A field missing from the scene text keeps the default of the settings.
    EXPECT_EQ(s.brakeForce, VehicleSettings{}.brakeForce);
    ASSERT_EQ(s.wheels.size(), 4u);
    // Front left, front right, rear left, rear right. Half of trackWidth 2 gives x = 1, half of
    // wheelBase 3 gives z = 1.5, and wheelHeight is y.
    const Vector3 corners[4] = {
        {-1, 0.25f, 1.5f}, {1, 0.25f, 1.5f}, {-1, 0.25f, -1.5f}, {1, 0.25f, -1.5f}};
    for (std::size_t i = 0; i < 4; ++i) {
        const WheelSettings& w = s.wheels[i];
        EXPECT_TRUE(ApproxEqual(w.position, corners[i])) << i;
        EXPECT_FLOAT_EQ(w.radius, 0.4f);
        EXPECT_FLOAT_EQ(w.friction, 1.1f);
        // Steering and drive belong to the front pair, the first two entries; the brakes act on
        // all four.
        EXPECT_EQ(w.steered, i < 2);
        EXPECT_EQ(w.driven, i < 2);
        EXPECT_TRUE(w.braked);
    }
    const Json fields = DumpScene(engine.scene())["objects"][0]["components"][0]["fields"];
    EXPECT_EQ(fields["engineForce"], 5000.0);
    EXPECT_EQ(fields["wheelBase"], 3.0);
    // Compared with the float 1.1f because the field holds a float; the double 1.1 is a slightly
    // different number.
    EXPECT_EQ(fields["wheelFriction"], 1.1f);
    // The scene text does not mention mass, so the dump also writes fields that still have their
    // defaults.
    EXPECT_EQ(fields["mass"], 1100.0);
}

}  // namespace
}  // namespace korvel::testing
