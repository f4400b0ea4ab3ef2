#include <gtest/gtest.h>

#include "engine/component_api.h"
#include "engine/widgets/widgets.h"
#include "game/controller/korvel_game.h"
#include "game/hud/register_hud_components.h"
#include "game/wheel/rudder.h"
#include "game/wheel/switch_camera.h"
#include "packages/vehicle/vehicle_camera.h"
#include "packages/vehicle/vehicle_controller.h"

using namespace korvel;

namespace {

constexpr float kDt = 1.0f / 60;

// A vehicle whose first wheel holds the angle the test gives it.
class HeldSteering : public VehicleController {
  public:
    // Stores the angle as a share of full lock: 15 degrees of 45 gives a steer_ of one third.
    void Hold(float degrees) {
        settings.maxSteerAngle = 45;
        steer_ = degrees / settings.maxSteerAngle;
    }
    // Left empty so that no physics step overwrites the steering the test has set.
    void PhysicsStep() override {}
};

// The angle of a rotation about z, signed, degrees.
float TurnAboutZ(const Quaternion& q) {
    // Euler angles are taken as 0 to 360 here, so 330 becomes -30; exactly 180 stays positive.
    float z = q.EulerAngles().z;
    return z > 180 ? z - 360 : z;
}

// Two vehicles, the car and its dummy, and a wheel image that carries its own Rudder. Because the
// Rudder sits on the image's object, each frame starts from where the last one left the image,
// which is what makes it ease. carController is left unset: each test chooses the vehicle to read.
class Wheel : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterHudComponents();
        Scene& s = engine.scene();
        game = &s.CreateObject("Game").AddComponent<KorvelGame>();
        Time::SetTimeScale(1);  // the controller freezes time on creation
        game->spaceType = SpaceType::space2D;
        car = &s.CreateObject("Car");
        carDriver = &car->AddComponent<HeldSteering>();
        dummy = &s.CreateObject("Dummy");
        dummyDriver = &dummy->AddComponent<HeldSteering>();
        game->car = car;
        game->carDummy = dummy;
        wheelImage = &s.CreateObject("WheelImage").AddComponent<SpriteWidget>();
        rudder = &wheelImage->object().AddComponent<Rudder>();
        rudder->rudder = wheelImage;
        rudder->smooth = 6;  // a tenth of the way per 1/60 s frame
    }
    float WheelAngle() const { return TurnAboutZ(wheelImage->placement().rotation()); }

    Engine engine;
    KorvelGame* game = nullptr;
    SceneObject* car = nullptr;
    SceneObject* dummy = nullptr;
    HeldSteering* carDriver = nullptr;
    HeldSteering* dummyDriver = nullptr;
    SpriteWidget* wheelImage = nullptr;
    Rudder* rudder = nullptr;
};

TEST_F(Wheel, EasesTowardsTwiceTheSteeringAngleOfTheChosenCar) {
    game->carController = carDriver;
    carDriver->Hold(15);  // target: -30 degrees
    engine.Frame(kDt);
    // One tenth of the 30 degrees to go is 3. The next frame covers a tenth of the remaining 27,
    // so 2.7 more makes 5.7.
    EXPECT_NEAR(WheelAngle(), -3, 0.01f);
    engine.Frame(kDt);
    EXPECT_NEAR(WheelAngle(), -5.7f, 0.01f);
    // The gap shrinks to nine tenths per frame, so after 300 more frames practically nothing is
    // left of it.
    for (int i = 0; i < 300; ++i) engine.Frame(kDt);
    EXPECT_NEAR(WheelAngle(), -30, 0.01f);
}

TEST_F(Wheel, TheOneCarControllerTurnsItByLessAndReadsTheDummy) {
    game->isOneCarController = true;
    game->carController = dummyDriver;
    dummyDriver->Hold(15);
    car->SetActive(false);  // only the dummy's state counts now
    for (int i = 0; i < 300; ++i) engine.Frame(kDt);
    // Here the factor is 0.7 instead of 2: 15 degrees of steering turn the image by 10.5.
    EXPECT_NEAR(WheelAngle(), -10.5f, 0.01f);
}

TEST_F(Wheel, StandsStillOutsideThe2DPresentationWhileTheCarIsOffOrTimeIsFrozen) {
    game->carController = carDriver;
    // The target is -40 degrees, so a single active step would show up as -4.
    carDriver->Hold(20);
    for (SpaceType t : {SpaceType::space3D, SpaceType::space2D_and_space3D}) {
        game->spaceType = t;
        engine.Frame(kDt);
        // An exact comparison works because the image must not have been turned at all, not even
        // by a small step.
        EXPECT_EQ(wheelImage->placement().rotation(), Quaternion::Identity());
    }
    game->spaceType = SpaceType::space2D;
    car->SetActive(false);
    engine.Frame(kDt);
    EXPECT_EQ(wheelImage->placement().rotation(), Quaternion::Identity());
    car->SetActive(true);
    Time::SetTimeScale(0);
    engine.Frame(kDt);
    EXPECT_EQ(wheelImage->placement().rotation(), Quaternion::Identity());
    Time::SetTimeScale(1);
    engine.Frame(kDt);
    // Exactly one step from rest: the frames spent in the blocked states have not been made up for
    // or added on.
    EXPECT_NEAR(WheelAngle(), -4, 0.01f);
}

TEST_F(Wheel, OnAnotherObjectTheImageStaysOneStepFromThatObjectsRotation) {
    // Each frame starts from the rudder object's own rotation, not from the image's.
    auto& holder = engine.scene().CreateObject("Holder").AddComponent<Rudder>();
    holder.rudder = wheelImage;
    holder.smooth = 6;
    // The fixture's own Rudder would otherwise turn the same image too and hide the effect of the
    // holder's.
    rudder->SetEnabled(false);
    game->carController = carDriver;
    carDriver->Hold(15);
    for (int i = 0; i < 10; ++i) engine.Frame(kDt);
    // The holder never turns, so each of the ten frames gives the same first step of 3 degrees.
    // Easing from the image itself would have reached about -19.5.
    EXPECT_NEAR(WheelAngle(), -3, 0.01f);
}

TEST_F(Wheel, BeforeACarIsChosenTheWheelWaitsQuietly) {
    game->car = nullptr;  // Open fills it
    game->carController = carDriver;
    carDriver->Hold(15);
    LogCapture log;
    engine.Frame(kDt);
    // A missing car is a normal state and must not log an error, unlike the missing vehicle
    // controller in the test after next.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(wheelImage->placement().rotation(), Quaternion::Identity());
    game->car = car;
    engine.Frame(kDt);
    // The wheel starts with an ordinary first step once the car is there, with nothing carried
    // over from the waiting frame.
    EXPECT_NEAR(WheelAngle(), -3, 0.01f);
}

TEST_F(Wheel, WithoutAVehicleControllerTheFrameReportsAnError) {
    LogCapture log;
    // The car is set and active, so the Rudder gets past its waiting states and fails on the
    // missing controller; the image keeps its rotation.
    engine.Frame(kDt);  // carController never set
    EXPECT_TRUE(log.Contains(LogLevel::Error, "WheelImage: Rudder.EveryFrame: "));
    EXPECT_EQ(wheelImage->placement().rotation(), Quaternion::Identity());
}

// Two camera objects, the car's interior and a button with a sprite for each view. The scene
// starts in the outside view, and Tap() sends one tap and runs the frame that handles it.
class CameraButton : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterHudComponents();
        Scene& s = engine.scene();
        game = &s.CreateObject("Game").AddComponent<KorvelGame>();
        outsideCam = &s.CreateObject("OutsideCam");
        insideCam = &s.CreateObject("InsideCam");
        interior = &s.CreateObject("Interior");
        game->vehicleCamera = &outsideCam->AddComponent<VehicleCamera>();
        game->subVehicleCamera = &insideCam->AddComponent<VehicleCamera>();
        game->carInside = interior;
        // The inside camera and the interior start switched off to match cameraIsInside being
        // false; the switch is tested from a consistent outside view.
        insideCam->SetActive(false);
        interior->SetActive(false);
        // Resources are shared between tests, so the list is emptied before the two sprites are
        // added and again in TearDown.
        Resources::Clear();
        outsideLook = &Resources::Add("Ui/outside", typeid(Sprite), std::make_unique<Sprite>());
        insideLook = &Resources::Add("Ui/inside", typeid(Sprite), std::make_unique<Sprite>());
        auto& button = s.CreateObject("CameraButton");
        widget = &button.AddComponent<SpriteWidget>();
        auto& sw = button.AddComponent<SwitchCamera>();
        // Resources::Add hands back the base type Asset; the cast is valid because both entries
        // were created as Sprite just above.
        sw.outside = static_cast<Sprite*>(outsideLook);
        sw.inside = static_cast<Sprite*>(insideLook);
        engine.Frame(kDt);  // the button finds its widget before its first frame
    }
    void TearDown() override { Resources::Clear(); }
    void Tap() {
        InputEvent tap;
        tap.type = InputEvent::Type::Tap;
        // The tap is addressed by object name, so this must match the name given to CreateObject
        // in SetUp.
        tap.widget = "CameraButton";
        engine.Frame(kDt, {tap});
    }

    Engine engine;
    KorvelGame* game = nullptr;
    SceneObject* outsideCam = nullptr;
    SceneObject* insideCam = nullptr;
    SceneObject* interior = nullptr;
    Asset* outsideLook = nullptr;
    Asset* insideLook = nullptr;
    SpriteWidget* widget = nullptr;
};

TEST_F(CameraButton, TapsSwitchTheViewAndItsSpriteAndTwoTapsRestoreBoth) {
    Tap();
    EXPECT_TRUE(game->cameraIsInside);
    EXPECT_FALSE(outsideCam->activeSelf());
    EXPECT_TRUE(insideCam->activeSelf());
    EXPECT_TRUE(interior->activeSelf());
    // Compares addresses, not contents: both sprites are default-made and could not be told apart
    // otherwise.
    EXPECT_EQ(widget->sprite.get(), insideLook);
    // The second tap must undo each change of the first: flag, both cameras, interior and sprite.
    Tap();
    EXPECT_FALSE(game->cameraIsInside);
    EXPECT_TRUE(outsideCam->activeSelf());
    EXPECT_FALSE(insideCam->activeSelf());
    EXPECT_FALSE(interior->activeSelf());
    EXPECT_EQ(widget->sprite.get(), outsideLook);
}

}  // namespace
