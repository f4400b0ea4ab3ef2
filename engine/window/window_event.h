// One input event of the window's event pump in plain terms, free of SDL types: keys by name,
// mouse buttons, position and wheel, quitting, window size changes and game controllers.
// The input service turns the list of a frame into its pressed / held / released state.
#pragma once

#include <string>

#include "engine/math/vector2.h"

namespace korvel {

enum class WindowEventType {
    KeyDown,
    KeyUp,
    TextInput,
    MouseButtonDown,
    MouseButtonUp,
    MouseMove,
    MouseWheel,
    Quit,
    WindowResized,
    ControllerAdded,
    ControllerRemoved,
    ControllerButtonDown,
    ControllerButtonUp,
    ControllerAxis,
    Accelerometer,  // a device sensor reading: `accel`
    FingerDown,     // a touch screen: `finger` and `position`
    FingerUp,
    FingerMove,
};

enum class MouseButton { Left = 0, Right = 1, Middle = 2, X1 = 3, X2 = 4 };

struct WindowEvent {
    WindowEventType type = WindowEventType::Quit;
    // Keys: SDL's key name in lower case ("a", "escape", "left ctrl", "space", "return", "f").
    // Controller buttons: "a", "b", "x", "y", "back", "start", "leftshoulder", "dpup"...
    // Controller axes: "leftx", "lefty", "rightx", "righty", "triggerleft", "triggerright".
    // TextInput: the UTF-8 text typed.
    std::string name;
    bool repeat = false;  // key held down long enough to repeat
    MouseButton button = MouseButton::Left;
    int clicks = 0;              // 1 single, 2 double click
    Vector2 position;            // mouse or finger, pixels, origin top left of the window
    long long finger = 0;        // Finger*: the finger's id on its touch device
    Vector2 motion;              // MouseMove: pixels moved; MouseWheel: wheel steps (y up)
    int width = 0, height = 0;   // WindowResized: drawable size in pixels
    int controller = -1;         // controller instance id
    float value = 0;             // ControllerAxis: -1..1 (triggers 0..1)
    float accel[3] = {0, 0, 0};  // Accelerometer: m/s^2 along the device x, y, z
};

}  // namespace korvel
