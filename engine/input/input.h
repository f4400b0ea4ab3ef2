// Input as components read it: keys and mouse buttons held, pressed or released in this
// frame, the mouse position (pixels, origin bottom left), driving axes, and taps on named
// widgets. The window backend or a scripted timeline feeds events once per frame.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/key.h"
#include "engine/math/vector2.h"

namespace korvel {

struct InputEvent {
    enum class Type {
        KeyDown,
        KeyUp,
        MouseDown,
        MouseUp,
        MouseMove,
        Tap,
        Axis,
        Quit,
        Wheel,
        TouchDown,
        TouchUp,
        TouchMove
    };
    Type type = Type::KeyDown;
    Key key = Key::A;
    int button = 0;    // mouse: 0 left, 1 right, 2 middle
    Vector2 position;  // mouse or touch, pixels from the bottom left
    // MouseMove: pixels moved (x right, y up) as the device reports them, which goes on at the
    // window's edge and with the cursor held (Screen::SetCursorLocked). Zero: taken from the
    // change of position (scripted input).
    Vector2 motion;
    long long touch = 0;  // Touch*: the finger, as the device numbers it
    std::string widget;   // Tap: the path of the tapped widget object
    std::string axis;     // Axis: "Horizontal", "Vertical" (gamepad, tilt, on-screen)
    float value = 0;      // Axis: -1..1; Wheel: steps turned (positive away from the user)
};

namespace Input {
// Applied by the engine at the start of a frame: this frame's "down" and "up" sets are
// replaced, held state carries over.
void BeginFrame(const std::vector<InputEvent>& events);
void Reset();

bool GetKey(Key key);
bool GetKeyDown(Key key);
bool GetKeyUp(Key key);
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
Vector2 mousePosition();
// How far the mouse moved in this frame, in pixels (x right, y up).
Vector2 mouseMotion();
// Mouse-wheel steps turned in this frame (positive away from the user).
float mouseWheel();
// "Horizontal" (left -1 .. right 1) and "Vertical" (back -1 .. forward 1): arrows and WASD,
// plus the latest analogue value of the same name (gamepad, tilt, on-screen buttons);
// the larger magnitude wins.
float GetAxis(std::string_view name);
// An on-screen control holding an axis: `source` (the control itself) keeps `value` on the
// named axis until it lets go. Of several sources of one axis the larger magnitude wins, as
// with keys and analogue values.
void HoldAxis(const void* source, std::string axis, float value);
void ReleaseAxis(const void* source);
// The "Horizontal" value of a tilted device: its accelerometer reading (metres per second
// squared, device x to the right) turned into -1..1, full lock at `fullTiltDegrees` of roll.
float TiltToAxis(float accelX, float accelY, float accelZ, float fullTiltDegrees = 30);
// The player's steering preferences: tilt sensitivity multiplies the "Tilt" axis (before it is
// limited to -1..1), invert flips left and right of both steering axes.
struct SteeringOptions {
    float tiltSensitivity = 1;
    bool invert = false;
};
void SetSteeringOptions(SteeringOptions options);
const SteeringOptions& steeringOptions();
// A steering axis ("Horizontal" or "Tilt") with the preferences applied.
float GetSteeringAxis(std::string_view name);
// What can hold an on-screen control: the left mouse button (`mouse`; on a touch screen the
// first finger also moves it) and every finger on the screen, each while it is down.
struct Pointer {
    bool mouse = false;
    long long touch = 0;   // the finger, when not the mouse
    Vector2 position;      // pixels from the bottom left
    bool pressed = false;  // went down in this frame
};
std::vector<Pointer> pointers();
// Widget paths tapped in this frame, in order.
const std::vector<std::string>& taps();
bool quitRequested();
}  // namespace Input

}  // namespace korvel
