// The drawn car: every style's parts built in code with faces pointing out, the wheels where
// the controller's wheels are, turning and steering with it, brake lights that light while
// braking, and the inside view of a player's car.
#include "packages/vehicle/car_model.h"

#include <gtest/gtest.h>

#include "engine/component_api.h"
#include "engine/render/mesh_holder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register_render_components.h"
#include "packages/vehicle/register_vehicle_components.h"
#include "packages/vehicle/vehicle_controller.h"

namespace korvel {
namespace {

// Normals worked out again from the winding agree with the built ones: every face is
// clockwise seen from the side its normal points to.
void ExpectFacesOutward(const Mesh& m, const char* what) {
    ASSERT_TRUE(m.IsValid()) << what;
    Mesh check = m;
    check.RecalculateNormals();
    int wrong = 0;
    for (std::size_t i = 0; i < m.normals.size(); ++i)
        if (Dot(check.normals[i], m.normals[i]) < 0.5f) ++wrong;
    EXPECT_EQ(wrong, 0) << what;
}

TEST(CarMeshes, EveryStyleBuildsClosedOutwardPartsOfItsOwnSize) {
    float lastLength = 0;
    for (CarStyle style : {CarStyle::Hatchback, CarStyle::Coupe, CarStyle::Pickup, CarStyle::Saloon,
                           CarStyle::Van, CarStyle::Taxi, CarStyle::Bus, CarStyle::Truck}) {
        const CarShape s = ShapeOf(style);
        CarMeshes m = BuildCarMeshes(s);
        for (const Mesh* part : {&m.body, &m.cabinGlass, &m.roof, &m.bumpers, &m.tyre, &m.hub,
                                 &m.headLights, &m.brakeLights, &m.dashboard, &m.steeringWheel}) {
            EXPECT_FALSE(part->triangles.empty()) << part->name;
            ExpectFacesOutward(*part, part->name.c_str());
        }
        EXPECT_EQ(m.sign.triangles.empty(), style != CarStyle::Taxi);
        // The body spans the car's length and width; the roof is above the body.
        EXPECT_NEAR(m.body.bounds.extents.z * 2, s.length, 0.2f);
        EXPECT_NEAR(m.body.bounds.extents.x * 2, s.width, 0.1f);
        EXPECT_GT(m.roof.bounds.max().y, s.clearance + s.bodyHeight + s.cabinHeight * 0.9f);
        // Head lights in front, brake lights behind.
        EXPECT_GT(m.headLights.bounds.center.z, s.length / 2 - 0.2f);
        EXPECT_LT(m.brakeLights.bounds.center.z, -s.length / 2 + 0.2f);
        // The driver sits inside the cabin, behind the steering wheel.
        EXPECT_LT(s.DriverEye().y, m.roof.bounds.max().y);
        EXPECT_LT(s.DriverEye().z, s.SteeringWheelCentre().z);
        if (style == CarStyle::Bus) {
            EXPECT_GT(s.length, lastLength * 2);
        }
        lastLength = s.length;
    }
}

class CarModels : public ::testing::Test {
  protected:
    CarModels() {
        RegisterVehicleComponents();
        RegisterRenderComponents();
        Time::SetTimeScale(1);
        car = &engine.scene().CreateObject("Car");
        engine.scene().CreateObject("targetFixedPosition", car);
        controller = &car->AddComponent<VehicleController>();
        controller->playerInput = false;
        model = &car->AddComponent<CarModel>();
        model->interior = true;
        Run(1);  // built before the first frame
    }
    SceneObject& Child(const char* path) {
        SceneObject* o = car->FindChild(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine.Frame(1 / 50.0f);
    }
    Engine engine;
    SceneObject* car = nullptr;
    VehicleController* controller = nullptr;
    CarModel* model = nullptr;
};

TEST_F(CarModels, WheelsRollForwardAndSteerWithTheController) {
    SceneObject& frontLeft = Child("Model/Wheel FL");
    EXPECT_NEAR(frontLeft.placement().localPosition().z, controller->wheelBase / 2, 1e-4f);
    EXPECT_NEAR(frontLeft.placement().localPosition().x, -controller->trackWidth / 2, 1e-4f);
    // The wheels stand on the ground under the suspension.
    const float wheelBottom = frontLeft.placement().position().y - controller->wheel.radius;
    EXPECT_NEAR(wheelBottom,
                car->placement().position().y - controller->wheel.suspensionRestLength * 0.75f -
                    controller->wheel.radius * 2 + controller->wheel.radius,
                0.01f);

    controller->Drive(1, 0, 0);
    Run(20);
    ASSERT_GT(controller->currentSpeed(), 0.5f);
    // Rolling forward, the top of a wheel moves forward: a point above the axle has gone to +z.
    const float spin = model->wheelSpin;
    EXPECT_GT(spin, 0);
    Vector3 top = Child("Model/Wheel RL").placement().localRotation() * Vector3{0, 1, 0};
    EXPECT_GT(top.z, 0) << spin;

    controller->Drive(1, 0, 1);  // steering right
    Run(25);
    ASSERT_GT(controller->steeringAngle(), 5);
    // The axles: turned with the steering at the front (a right turn swings the axle's right
    // end back), straight across at the rear.
    const Vector3 frontAxle =
        Child("Model/Wheel FR").placement().localRotation() * Vector3::Right();
    const Vector3 rearAxle = Child("Model/Wheel RR").placement().localRotation() * Vector3::Right();
    EXPECT_LT(frontAxle.z, -0.05f);
    EXPECT_NEAR(rearAxle.z, 0, 1e-4f);
}

TEST_F(CarModels, BrakeLightsLightWhileBrakingAndThePlayersCarHasAnInside) {
    const MeshRenderer& lights = Child("Model/BrakeLights").RequireComponent<MeshRenderer>();
    const Color off = lights.drawnMaterial()->color;
    controller->Drive(1, 0, 0);
    Run(30);
    EXPECT_FALSE(model->braking);
    controller->Drive(0, 1, 0);
    Run(1);
    EXPECT_TRUE(model->braking);
    EXPECT_GT(lights.drawnMaterial()->color.r, off.r + 0.3f);
    controller->Drive(0, 0, 0);
    Run(1);
    EXPECT_FALSE(model->braking);
    EXPECT_EQ(lights.drawnMaterial()->color, off);

    // The inside: dashboard, steering wheel and a see-through windshield, the inside-view
    // anchor at the driver's eyes behind the wheel.
    Child("Interior/Dashboard");
    EXPECT_LT(
        Child("Interior/Windshield").RequireComponent<MeshRenderer>().drawnMaterial()->color.a,
        0.5f);
    const Vector3 eye = Child("targetFixedPosition").placement().localPosition();
    const Vector3 wheel =
        Child("Interior/SteeringWheel").placement().position() - car->placement().position();
    EXPECT_LT(eye.z, wheel.z);
    EXPECT_GT(eye.y, wheel.y);
    EXPECT_NEAR(eye.x, wheel.x, 1e-4f);
}

TEST_F(CarModels, ACopyOfABuiltCarBuildsItsOwnPartsOnce) {
    SceneObject& copy = engine.scene().Copy(*car);
    Run(1);
    int models = 0;
    for (SceneObject* c : copy.children()) models += c->name() == "Model";
    EXPECT_EQ(models, 1);
    EXPECT_NE(copy.FindChild("Model/Body"), nullptr);
}

}  // namespace
}  // namespace korvel
