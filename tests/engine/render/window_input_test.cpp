/*
 * Checks how ToInputEvent turns window events into the game's input events: keys and gamepad
 * buttons become key events, sticks, triggers and tilt become named axes, and pointers become
 * mouse or touch events. The second argument is the window height, which is needed to turn y from
 * the top of the window to the bottom. Whatever has no meaning in the game gives an empty result.
 * One test goes further and feeds axis events to Input, whose state is shared by the whole
 * process.
 */
#include "engine/window/window_input.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

WindowEvent Event(WindowEventType type, std::string name = {}) {
    WindowEvent e;
    e.type = type;
    e.name = std::move(name);
    return e;
}

TEST(WindowInput, KeysByNameWithoutRepeats) {
    std::optional<InputEvent> down =
        ToInputEvent(Event(WindowEventType::KeyDown, "left ctrl"), 720);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->type, InputEvent::Type::KeyDown);
    EXPECT_EQ(down->key, Key::LeftControl);
    std::optional<InputEvent> up = ToInputEvent(Event(WindowEventType::KeyUp, "e"), 720);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->type, InputEvent::Type::KeyUp);
    EXPECT_EQ(up->key, Key::E);
    WindowEvent repeat = Event(WindowEventType::KeyDown, "e");
    repeat.repeat = true;
    EXPECT_FALSE(ToInputEvent(repeat, 720));
    // A key name without a matching Key is dropped. The next check uses "e", which is a known key,
    // so there it is the event type that rules it out.
    EXPECT_FALSE(ToInputEvent(Event(WindowEventType::KeyDown, "media play"), 720));
    EXPECT_FALSE(ToInputEvent(Event(WindowEventType::TextInput, "e"), 720));
}

TEST(WindowInput, MouseMovesToTheBottomLeftOrigin) {
    WindowEvent click = Event(WindowEventType::MouseButtonDown);
    click.button = MouseButton::Right;
    click.position = {100, 20};
    std::optional<InputEvent> in = ToInputEvent(click, 720);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->type, InputEvent::Type::MouseDown);
    // Buttons are passed on as numbers, with the right one as 1. X1 has no number in the game and
    // gives nothing.
    EXPECT_EQ(in->button, 1);
    // y is the height less the window's y: 720 - 20 = 700.
    EXPECT_EQ(in->position, Vector2(100, 700));
    click.button = MouseButton::X1;
    EXPECT_FALSE(ToInputEvent(click, 720));
    WindowEvent move = Event(WindowEventType::MouseMove);
    // The bottom edge maps to exactly 0, so the flip is height - y and not height - 1 - y. Motion
    // is a difference, so only its sign turns and the height must not be added.
    move.position = {5, 720};
    move.motion = {3, 4};  // right and down in the window: right and down, y up, in the game
    EXPECT_EQ(ToInputEvent(move, 720)->position, Vector2(5, 0));
    EXPECT_EQ(ToInputEvent(move, 720)->motion, Vector2(3, -4));
    EXPECT_EQ(ToInputEvent(Event(WindowEventType::Quit), 720)->type, InputEvent::Type::Quit);
}

TEST(WindowInput, FingersBecomeTouchesAtTheBottomLeftOrigin) {
    const struct {
        WindowEventType from;
        InputEvent::Type to;
    } cases[] = {{WindowEventType::FingerDown, InputEvent::Type::TouchDown},
                 {WindowEventType::FingerMove, InputEvent::Type::TouchMove},
                 {WindowEventType::FingerUp, InputEvent::Type::TouchUp}};
    for (const auto& c : cases) {
        WindowEvent finger = Event(c.from);
        finger.finger = 42;
        // This position is in the same units as the height, unlike the fractions TranslateSdlEvent
        // yields for fingers; a fraction such as 0.75 would come out as 719.25, so it has to be
        // scaled before this call.
        finger.position = {300, 20};
        std::optional<InputEvent> in = ToInputEvent(finger, 720);
        ASSERT_TRUE(in);
        EXPECT_EQ(in->type, c.to);
        EXPECT_EQ(in->touch, 42);
        EXPECT_EQ(in->position, Vector2(300, 700));
    }
}

TEST(WindowInput, TheLeftStickDrivesAndTheRightStickLooks) {
    // A stick pushed up reads negative, so both y axes change sign: "lefty" -1 becomes "Vertical"
    // 1, and 0.25 becomes -0.25. The x axes and the triggers keep theirs.
    struct Case {
        const char* name;
        float value;
        const char* axis;
        float expected;
    } cases[] = {{"leftx", -0.5f, "Horizontal", -0.5f},
                 {"lefty", -1, "Vertical", 1},
                 {"lefty", 0.25f, "Vertical", -0.25f},
                 {"righttrigger", 0.75f, "Throttle", 0.75f},
                 {"lefttrigger", 1, "Brake", 1},
                 {"rightx", 0.5f, "LookX", 0.5f},
                 {"righty", -1, "LookY", 1}};
    for (const Case& c : cases) {
        WindowEvent e = Event(WindowEventType::ControllerAxis, c.name);
        e.value = c.value;
        std::optional<InputEvent> in = ToInputEvent(e, 720);
        ASSERT_TRUE(in) << c.name;
        EXPECT_EQ(in->axis, c.axis);
        // Exact comparison works since these values have exact float forms and at most change
        // sign.
        EXPECT_EQ(in->value, c.expected);
    }
    EXPECT_FALSE(ToInputEvent(Event(WindowEventType::ControllerAxis, "touchpad"), 720));
}

// Buttons arrive as ordinary key events, so code that reads keys needs no gamepad case: "b" gives
// the same KeyDown as the space bar. A button with no job, such as "guide", gives nothing.
TEST(WindowInput, GamepadButtonsPressTheKeysOfTheirJobs) {
    struct Case {
        const char* button;
        Key key;
    } cases[] = {{"b", Key::Space}, {"y", Key::C}, {"x", Key::R}, {"start", Key::Escape}};
    for (const Case& c : cases) {
        std::optional<InputEvent> down =
            ToInputEvent(Event(WindowEventType::ControllerButtonDown, c.button), 720);
        ASSERT_TRUE(down) << c.button;
        EXPECT_EQ(down->type, InputEvent::Type::KeyDown);
        EXPECT_EQ(down->key, c.key);
        EXPECT_EQ(ToInputEvent(Event(WindowEventType::ControllerButtonUp, c.button), 720)->type,
                  InputEvent::Type::KeyUp);
    }
    EXPECT_FALSE(ToInputEvent(Event(WindowEventType::ControllerButtonDown, "guide"), 720));
}

// The triggers drive forwards and back through "Vertical" when they are pressed harder than
// the keys and the stick.
TEST(WindowInput, TriggersAddUpToTheVerticalAxis) {
    // Input is static, so axes left by an earlier test would alter the sums; the reset at the end
    // protects later tests in the same way.
    Input::Reset();
    auto axis = [](const char* name, float value) {
        InputEvent e;
        e.type = InputEvent::Type::Axis;
        e.axis = name;
        e.value = value;
        return e;
    };
    // Brake counts against throttle: 0.8 - 0.2 = 0.6.
    Input::BeginFrame({axis("Throttle", 0.8f), axis("Brake", 0.2f)});
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.6f);
    // Throttle is sent as 0 outright, so the -1 expected here holds even if an axis keeps its last
    // value between frames.
    Input::BeginFrame({axis("Throttle", 0), axis("Brake", 1)});
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -1);
    Input::Reset();
}

TEST(WindowInput, TheAccelerometerFeedsTheTiltAxis) {
    WindowEvent e = Event(WindowEventType::Accelerometer);
    // The two parts are gravity, 9.81, times the sine and cosine of 30 degrees. That roll already
    // gives a full -1, and the tolerance covers the rounded inputs.
    e.accel[0] = -4.905f;  // rolled 30 degrees to the left
    e.accel[2] = 8.496f;
    std::optional<InputEvent> in = ToInputEvent(e, 720);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->type, InputEvent::Type::Axis);
    EXPECT_EQ(in->axis, "Tilt");
    EXPECT_NEAR(in->value, -1, 0.01f);
}

}  // namespace
}  // namespace korvel
