#include "game/wheel/steering_wheel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/component_api.h"
#include "engine/widgets/axis_button.h"
#include "engine/widgets/widgets.h"
#include "game/controller/korvel_game.h"
#include "game/hud/chosen_controls.h"
#include "game/hud/game_settings.h"
#include "game/hud/register_hud_components.h"
#include "packages/vehicle/vehicle_controller.h"

using namespace korvel;

namespace {

constexpr float kDt = 0.05f;

// A 200 x 200 wheel anchored 20 px from the bottom left of a 1280 x 720 screen: its centre is
// (120, 600) from the top left, (120, 120) in mouse pixels from the bottom left.
class DraggedWheel : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterHudComponents();
        Screen::SetSize(1280, 720);
        Input::Reset();
        SceneObject& o = engine.scene().CreateObject("Wheel");
        o.AddComponent<SpriteWidget>();
        WidgetAnchor& a = o.AddComponent<WidgetAnchor>();
        a.anchorMin = a.anchorMax = {0, 1};
        a.offsetMin = {20, -220};
        a.offsetMax = {220, -20};
        wheel = &o.AddComponent<SteeringWheel>();
    }
    void TearDown() override { Input::Reset(); }

    // The pointer at `degrees` clockwise from the top of the wheel, `radius` px from its centre.
    static InputEvent At(float degrees, float radius = 80,
                         InputEvent::Type type = InputEvent::Type::MouseMove) {
        InputEvent e;
        e.type = type;
        const float a = degrees * kDegToRad;
        e.position = {120 + radius * std::sin(a), 120 + radius * std::cos(a)};
        return e;
    }
    static InputEvent Press(float degrees, float radius = 80) {
        return At(degrees, radius, InputEvent::Type::MouseDown);
    }
    static InputEvent Release(float degrees) { return At(degrees, 80, InputEvent::Type::MouseUp); }
    // Drags round from `from` to `to` degrees in 10-degree frames.
    void DragRound(float from, float to) {
        const float step = to > from ? 10.0f : -10.0f;
        for (float d = from + step; step > 0 ? d <= to : d >= to; d += step)
            engine.Frame(kDt, {At(d)});
    }
    float ImageTurn() const {
        const float z = wheel->placement().localEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }

    Engine engine;
    SteeringWheel* wheel = nullptr;
};

TEST_F(DraggedWheel, TurnsWithThePointerAndHoldsTheSteeringAxisAtItsShareOfFullLock) {
    engine.Frame(kDt, {Press(0)});
    EXPECT_TRUE(wheel->dragging);
    DragRound(0, 90);  // a quarter turn clockwise: a right turn of 90 / 135
    EXPECT_NEAR(wheel->angle, 90, 0.01f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 90.0f / 135, 1e-4f);
    EXPECT_NEAR(ImageTurn(), -90, 0.01f);  // sprites turn counter-clockwise with z
    DragRound(90, -60);                    // back past the centre: a left turn
    EXPECT_NEAR(wheel->angle, -60, 0.01f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -60.0f / 135, 1e-4f);
}

TEST_F(DraggedWheel, StopsAtFullLockAndADragAcrossTheBottomDoesNotJump) {
    engine.Frame(kDt, {Press(0)});
    DragRound(0, 250);  // beyond the lock; the pointer crosses the bottom at 180
    EXPECT_NEAR(wheel->angle, 135, 0.01f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 1, 1e-4f);
    // Turning back counts from the lock at once, not from where the pointer went.
    DragRound(250, 200);
    EXPECT_NEAR(wheel->angle, 85, 0.01f);
}

TEST_F(DraggedWheel, SpringsBackWhenLetGoAndThenLeavesTheAxis) {
    engine.Frame(kDt, {Press(0)});
    DragRound(0, 90);
    engine.Frame(kDt, {Release(90)});  // 540 degrees a second: 27 per 0.05 s frame
    EXPECT_FALSE(wheel->dragging);
    EXPECT_NEAR(wheel->angle, 63, 0.01f);
    EXPECT_GT(Input::GetAxis("Horizontal"), 0);
    for (int i = 0; i < 4; ++i) engine.Frame(kDt);
    EXPECT_EQ(wheel->angle, 0);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    EXPECT_NEAR(ImageTurn(), 0, 0.01f);
}

TEST_F(DraggedWheel, IgnoresPressesOffTheWheelAndOnItsCentre) {
    engine.Frame(kDt, {Press(0, 130)});  // outside the rim
    DragRound(0, 90);
    EXPECT_FALSE(wheel->dragging);
    EXPECT_EQ(wheel->angle, 0);
    engine.Frame(kDt, {Release(90)});
    engine.Frame(kDt, {Press(0, 5)});  // on the hub: no angle to drag by
    EXPECT_FALSE(wheel->dragging);
}

TEST_F(DraggedWheel, LetsGoOfTheAxisWhenHidden) {
    engine.Frame(kDt, {Press(0)});
    DragRound(0, 60);
    wheel->object().SetActive(false);
    engine.Frame(kDt);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    EXPECT_EQ(wheel->angle, 0);
    EXPECT_FALSE(wheel->dragging);
}

// On a touch screen one finger holds the gas pedal while another turns the wheel; lifting the
// wheel's finger lets the wheel spring back and leaves the pedal held.
TEST_F(DraggedWheel, AFingerTurnsItWhileAnotherHoldsThePedal) {
    SceneObject& gas = engine.scene().CreateObject("Gas");
    AxisButton& pedal = gas.AddComponent<AxisButton>();
    pedal.rect = {1100, 500, 150, 200};  // GUI pixels: bottom right
    auto finger = [](InputEvent::Type type, long long id, InputEvent at) {
        at.type = type;
        at.touch = id;
        return at;
    };
    InputEvent onPedal;
    onPedal.position = {1170, 120};
    engine.Frame(kDt, {finger(InputEvent::Type::TouchDown, 1, onPedal)});
    EXPECT_EQ(Input::GetAxis("Vertical"), 1);
    EXPECT_FALSE(wheel->dragging);  // the pedal's finger is not on the wheel
    engine.Frame(kDt, {finger(InputEvent::Type::TouchDown, 2, At(0))});
    ASSERT_TRUE(wheel->dragging);
    for (float d = 10; d <= 90; d += 10)
        engine.Frame(kDt, {finger(InputEvent::Type::TouchMove, 2, At(d))});
    EXPECT_NEAR(wheel->angle, 90, 0.01f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 90.0f / 135, 1e-4f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1);
    engine.Frame(kDt, {finger(InputEvent::Type::TouchUp, 2, At(90))});
    EXPECT_FALSE(wheel->dragging);
    EXPECT_LT(wheel->angle, 90);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1);
}

// The in-game control set follows the player's choice, and only the tilt set steers by tilt.
TEST(ChosenControlSet, ShowsTheChosenSetAndSteersByTiltOnlyInTheTiltSet) {
    RegisterHudComponents();
    Engine engine;
    Scene& s = engine.scene();
    GameSettings& settings = s.CreateObject("Settings").AddComponent<GameSettings>();
    KorvelGame& game = s.CreateObject("Game").AddComponent<KorvelGame>();
    VehicleController& car = s.CreateObject("Car").AddComponent<VehicleController>();
    SceneObject& buttons = s.CreateObject("Buttons");
    SceneObject& tilt = s.CreateObject("Tilt");
    SceneObject& wheel = s.CreateObject("Wheel");
    ChosenControls& chosen = s.CreateObject("HUD").AddComponent<ChosenControls>();
    chosen.simpleControls = &buttons;
    chosen.accelerometerControls = &tilt;
    chosen.wheelControls = &wheel;
    const struct {
        ControlsType type;
        bool buttons, tilt, wheel;
    } cases[] = {{ControlsType::Wheel, false, false, true},
                 {ControlsType::Accelerometer, false, true, false},
                 {ControlsType::Simple, true, false, false}};
    game.carController = &car;
    for (const auto& c : cases) {
        settings.controlsType = c.type;
        engine.Frame(kDt);
        EXPECT_EQ(buttons.activeSelf(), c.buttons) << static_cast<int>(c.type);
        EXPECT_EQ(tilt.activeSelf(), c.tilt) << static_cast<int>(c.type);
        EXPECT_EQ(wheel.activeSelf(), c.wheel) << static_cast<int>(c.type);
        EXPECT_EQ(car.tiltSteering, c.tilt) << static_cast<int>(c.type);
    }
    GameSettings::Instance = {};
}

}  // namespace
