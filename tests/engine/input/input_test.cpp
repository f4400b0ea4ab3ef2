// Input as components read it, frame by frame, and the scripted timeline that feeds it.
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/input/input_timeline.h"

using namespace korvel;

namespace {

InputEvent KeyEvent(Key key, bool down) {
    InputEvent e;
    e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.key = key;
    return e;
}

InputEvent Mouse(bool down, Vector2 at) {
    InputEvent e;
    e.type = down ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
    e.position = at;
    return e;
}

InputEvent AxisEvent(const char* axis, float value) {
    InputEvent e;
    e.type = InputEvent::Type::Axis;
    e.axis = axis;
    e.value = value;
    return e;
}

class InputFrames : public ::testing::Test {
  protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

}  // namespace

TEST_F(InputFrames, KeysAndButtonsGoDownForOneFrameAndStayHeld) {
    Input::BeginFrame({KeyEvent(Key::W, true), Mouse(true, {10, 20})});
    EXPECT_TRUE(Input::GetKeyDown(Key::W));
    EXPECT_TRUE(Input::GetKey(Key::W));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition().y, 20);

    Input::BeginFrame({});
    EXPECT_FALSE(Input::GetKeyDown(Key::W));
    EXPECT_TRUE(Input::GetKey(Key::W));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));

    Input::BeginFrame({KeyEvent(Key::W, false), Mouse(false, {10, 20}), KeyEvent(Key::S, false)});
    EXPECT_TRUE(Input::GetKeyUp(Key::W));
    EXPECT_FALSE(Input::GetKey(Key::W));
    EXPECT_FALSE(Input::GetKeyUp(Key::S));  // never held: no release
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(7));  // no such button, no fault
}

TEST_F(InputFrames, AxesTakeTheLargestOfKeysAnalogueAndHeldControls) {
    Input::BeginFrame({KeyEvent(Key::Left, true)});
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1);
    Input::BeginFrame({KeyEvent(Key::Left, false), AxisEvent("Horizontal", 0.4f)});
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.4f);

    int pedal = 0, brake = 0;
    Input::HoldAxis(&pedal, "Vertical", 0.6f);
    Input::HoldAxis(&brake, "Vertical", -0.9f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -0.9f);
    Input::ReleaseAxis(&brake);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.6f);
    Input::BeginFrame({});  // a held control outlasts frames until it lets go
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.6f);
    Input::HoldAxis(&pedal, "Vertical", 5);  // out of range and not a number are clamped
    EXPECT_EQ(Input::GetAxis("Vertical"), 1);
    Input::BeginFrame({AxisEvent("Horizontal", std::numeric_limits<float>::quiet_NaN())});
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
}

InputEvent Touch(InputEvent::Type type, long long finger, Vector2 at) {
    InputEvent e;
    e.type = type;
    e.touch = finger;
    e.position = at;
    return e;
}

// The mouse and every finger down count as pointers, each with where it is and whether it went
// down in this frame.
TEST_F(InputFrames, MouseMotionIsTheDevicesOrTheChangeOfPosition) {
    auto move = [](Vector2 at, Vector2 motion = {}) {
        InputEvent e;
        e.type = InputEvent::Type::MouseMove;
        e.position = at;
        e.motion = motion;
        return e;
    };
    Input::BeginFrame({move({100, 100})});  // where the mouse starts: no motion yet
    EXPECT_EQ(Input::mouseMotion(), Vector2(0, 0));
    Input::BeginFrame({move({110, 95}), move({130, 95})});  // scripted: summed over the frame
    EXPECT_EQ(Input::mouseMotion(), Vector2(30, -5));
    // At the window's edge (or with the cursor held) the position stands still and the
    // device's own motion goes on.
    Input::BeginFrame({move({1279, 95}, {40, 0}), move({1279, 95}, {25, 2})});
    EXPECT_EQ(Input::mouseMotion(), Vector2(65, 2));
    const float nan = std::nanf("");
    Input::BeginFrame({move({1279, 95}, {nan, 1})});
    EXPECT_EQ(Input::mouseMotion(), Vector2(0, 0));
    Input::BeginFrame({});
    EXPECT_EQ(Input::mouseMotion(), Vector2(0, 0));
}

TEST_F(InputFrames, FingersAreHeldPointersBesideTheMouse) {
    using T = InputEvent::Type;
    Input::BeginFrame({Touch(T::TouchDown, 3, {10, 20}), Touch(T::TouchDown, 7, {500, 40})});
    std::vector<Input::Pointer> p = Input::pointers();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_FALSE(p[0].mouse);
    EXPECT_EQ(p[0].touch, 3);
    EXPECT_TRUE(p[0].pressed);
    EXPECT_EQ(p[1].position, Vector2(500, 40));
    EXPECT_FALSE(Input::GetMouseButton(0));  // a finger is not the mouse

    Input::BeginFrame({Touch(T::TouchMove, 7, {520, 60}), Mouse(true, {1, 2}),
                       Touch(T::TouchMove, 9, {0, 0})});  // a finger never put down: ignored
    p = Input::pointers();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_TRUE(p[0].mouse && p[0].pressed);
    EXPECT_FALSE(p[1].pressed);
    EXPECT_EQ(p[2].position, Vector2(520, 60));

    Input::BeginFrame({Touch(T::TouchUp, 3, {10, 20}), Mouse(false, {1, 2})});
    p = Input::pointers();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].touch, 7);
}

TEST(Tilt, RollTurnsIntoASteeringValue) {
    struct Case {
        float x, y, z, expected;
    };
    const Case cases[] = {
        {0, 0, 9.81f, 0},             // lying flat
        {0, 9.81f, 0, 0},             // held upright
        {4.905f, 0, 8.496f, 1},       // 30 degrees of roll to the right: full lock
        {-2.539f, 0, 9.476f, -0.5f},  // 15 degrees to the left: half
        {9.81f, 0, 0, 1},             // on its side
        {0, 0, 0, 0},                 // free fall reads nothing
        {std::numeric_limits<float>::infinity(), 0, 1, 0},  // a broken sensor reads nothing
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Input::TiltToAxis(c.x, c.y, c.z), c.expected, 0.01f) << c.x << " " << c.z;
}

TEST(Timeline, EventsComeOutAtTheirFramesAndBadFilesAreRefused) {
    InputTimeline t = InputTimeline::Parse(R"({"events": [
        {"frame": 2, "key": "w", "down": true},
        {"frame": 2, "tap": "UI/Start"},
        {"frame": 5, "mouse": [640, 360], "button": 0, "down": true},
        {"frame": 9, "axis": "Horizontal", "value": 0.5},
        {"frame": 10, "touch": 1, "at": [100, 50], "down": true},
        {"frame": 11, "touch": 1, "at": [120, 50]},
        {"frame": 12, "touch": 1, "at": [120, 50], "down": false}]})",
                                           "test.json");
    EXPECT_TRUE(t.EventsAt(0).empty());
    ASSERT_EQ(t.EventsAt(2).size(), 2u);
    EXPECT_EQ(t.EventsAt(2)[0].type, InputEvent::Type::KeyDown);
    EXPECT_EQ(t.EventsAt(2)[1].widget, "UI/Start");
    EXPECT_EQ(t.EventsAt(5).at(0).position.x, 640);
    EXPECT_EQ(t.EventsAt(10).at(0).type, InputEvent::Type::TouchDown);
    EXPECT_EQ(t.EventsAt(10).at(0).touch, 1);
    EXPECT_EQ(t.EventsAt(11).at(0).type, InputEvent::Type::TouchMove);
    EXPECT_EQ(t.EventsAt(11).at(0).position, Vector2(120, 50));
    EXPECT_EQ(t.EventsAt(12).at(0).type, InputEvent::Type::TouchUp);
    EXPECT_EQ(t.lastFrame(), 12);

    for (const char* bad :
         {R"({"events": [{"frame": 1, "key": "no-such-key", "down": true}]})",
          R"({"events": [{"key": "w", "down": true}]})", R"({"events": 3})", "not json"})
        EXPECT_THROW(InputTimeline::Parse(bad, "bad.json"), std::runtime_error) << bad;
}

// Each refusal names the file and the event, in words a person reads.
TEST(Timeline, RefusalsNameTheFileTheEventAndTheReason) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"events": [{"frame": 1, "key": "w"}, {"frame": 2, "key": "w", "down": "yes"}]})",
         "t.json: /events/1: \"down\" needs true or false, not \"yes\""},
        {R"({"events": [{"frame": 9223372036854775807, "key": "w"}]})",
         "t.json: /events/0: needs a \"frame\" from 0 to"},
        {R"({"events": [{"frame": 18446744073709551615, "key": "w"}]})",
         "t.json: /events/0: needs a \"frame\""},
        {R"({"events": [{"frame": 1, "axis": "Horizontal", "value": 1e400}]})",
         "t.json: /events/0/value: the number"},
        {R"({"events": [{"frame": 1, "quit": 1}]})",
         "t.json: /events/0: \"quit\" needs true or false"},
        {R"({"events": [{"frame": 1, "mouse": [0, 0], "button": 4294967296}]})",
         "/events/0: \"button\" needs"},
        {R"({"events": [{"frame": 1, "touch": 10, "at": [0, 0]}]})",
         "/events/0: \"touch\" needs a finger from 0 to 9"},
        {R"({"events": [{"frame": 1, "touch": 0}]})", "/events/0: \"touch\" needs \"at\""},
        {R"({"events": [{"frame": 1, "frame": 2, "key": "w"}]})",
         "/events/0/frame: the key \"frame\" is given twice"},
    };
    for (const Case& c : cases) {
        try {
            InputTimeline::Parse(c.text, "t.json");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

// A device, a folder or a FIFO is refused before a byte is read: none can block or fill memory.
TEST(Timeline, FilesThatAreNotRegularFilesAreRefusedAtOnce) {
    for (const char* file : {"/dev/zero", "/tmp", "/dev/null"}) {
        try {
            InputTimeline::Load(file);
            ADD_FAILURE() << "accepted " << file;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
            EXPECT_TRUE(std::string(e.what()).find("not a regular file") != std::string::npos ||
                        std::string(e.what()).find("is a folder") != std::string::npos)
                << e.what();
        }
    }
}

namespace korvel {
namespace {

// The player's steering preferences: tilt sensitivity scales only the tilt axis (and is held
// at full lock), inverting flips both steering axes.
TEST(SteeringOptions, ScaleTheTiltAndFlipBothSteeringAxes) {
    Input::Reset();
    InputEvent tilt;
    tilt.type = InputEvent::Type::Axis;
    tilt.axis = "Tilt";
    tilt.value = 0.4f;
    InputEvent horizontal = tilt;
    horizontal.axis = "Horizontal";
    horizontal.value = 0.5f;
    Input::BeginFrame({tilt, horizontal});
    Input::SetSteeringOptions({2.0f, false});
    EXPECT_FLOAT_EQ(Input::GetSteeringAxis("Tilt"), 0.8f);
    EXPECT_FLOAT_EQ(Input::GetSteeringAxis("Horizontal"), 0.5f);
    Input::SetSteeringOptions({3.0f, true});
    EXPECT_FLOAT_EQ(Input::GetSteeringAxis("Tilt"), -1.0f);
    EXPECT_FLOAT_EQ(Input::GetSteeringAxis("Horizontal"), -0.5f);
    Input::SetSteeringOptions({NAN, false});  // not a number: back to 1
    EXPECT_FLOAT_EQ(Input::steeringOptions().tiltSensitivity, 1.0f);
    Input::Reset();
}

}  // namespace
}  // namespace korvel
