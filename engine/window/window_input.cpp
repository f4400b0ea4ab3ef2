/*
 * Converts one window event into at most one input event, without state. Keys and controller
 * buttons both end as KeyDown or KeyUp with a Key, so game code need not know which device was
 * used. Sticks, triggers and tilt become named axes, and pointer positions are turned from a
 * top-left to a bottom-left origin. Events with no counterpart give nothing, which the caller
 * skips.
 */
#include "engine/window/window_input.h"

#include <algorithm>
#include <utility>

namespace korvel {

// Looks the name up in a small fixed table by linear search. The match is exact and
// case-sensitive, which works because TranslateSdlEvent has already lowered the names.
std::optional<Key> GamepadButtonKey(std::string_view button) {
    static constexpr std::pair<std::string_view, Key> kButtons[] = {
        {"b", Key::Space},       // brake
        {"y", Key::C},           // camera
        {"x", Key::R},           // reset the car
        {"start", Key::Escape},  // pause
        {"a", Key::Return},      // confirm
        {"dpleft", Key::Left},  {"dpright", Key::Right}, {"dpup", Key::Up}, {"dpdown", Key::Down},
    };
    for (const auto& [name, key] : kButtons)
        if (name == button) return key;
    return std::nullopt;
}

namespace {
// Measures y from the bottom instead: in a window 720 high, y = 100 becomes 620. The height must
// be in the same units as the position, so the window's height and not the drawable's.
Vector2 Flipped(Vector2 p, int windowHeight) {
    return {p.x, static_cast<float>(windowHeight) - p.y};
}
}  // namespace

std::optional<InputEvent> ToInputEvent(const WindowEvent& e, int windowHeight) {
    InputEvent out;
    switch (e.type) {
        case WindowEventType::KeyDown:
        case WindowEventType::KeyUp: {
            // A held key gives a single KeyDown, as its repeats end here.
            if (e.repeat) return std::nullopt;
            std::optional<Key> key = KeyFromName(e.name);
            if (!key) return std::nullopt;
            out.type = e.type == WindowEventType::KeyDown ? InputEvent::Type::KeyDown
                                                          : InputEvent::Type::KeyUp;
            out.key = *key;
            return out;
        }
        case WindowEventType::MouseButtonDown:
        case WindowEventType::MouseButtonUp:
            // Relies on the order of MouseButton: X1 and X2 come after Middle and are dropped,
            // leaving 0 left, 1 right and 2 middle as the numbers passed on.
            if (e.button > MouseButton::Middle) return std::nullopt;
            out.type = e.type == WindowEventType::MouseButtonDown ? InputEvent::Type::MouseDown
                                                                  : InputEvent::Type::MouseUp;
            out.button = static_cast<int>(e.button);
            out.position = Flipped(e.position, windowHeight);
            return out;
        case WindowEventType::MouseMove:
            out.type = InputEvent::Type::MouseMove;
            out.position = Flipped(e.position, windowHeight);
            // A movement has no origin, so a change of sign is enough and the window height plays
            // no part.
            out.motion = {e.motion.x, -e.motion.y};  // the window's y grows downwards
            return out;
        case WindowEventType::MouseWheel:
            out.type = InputEvent::Type::Wheel;
            out.value = e.motion.y;
            return out;
        case WindowEventType::Quit:
            out.type = InputEvent::Type::Quit;
            return out;
        case WindowEventType::ControllerAxis:
            // The stick's y grows downwards; "Vertical" grows forwards.
            if (e.name == "leftx") {
                out.axis = "Horizontal";
                out.value = e.value;
            } else if (e.name == "lefty") {
                out.axis = "Vertical";
                // A stick pushed away from the player reads negative, so -0.8 becomes 0.8 on
                // "Vertical".
                out.value = -e.value;
            } else if (e.name == "righttrigger" || e.name == "lefttrigger") {
                // 0 released .. 1 fully pressed; "Vertical" adds throttle less brake.
                out.axis = e.name == "righttrigger" ? "Throttle" : "Brake";
                // Cuts off anything below zero, so a trigger cannot give a negative throttle or
                // brake.
                out.value = std::max(0.0f, e.value);
            } else if (e.name == "rightx") {  // looking about on foot
                out.axis = "LookX";
                out.value = e.value;
            } else if (e.name == "righty") {
                out.axis = "LookY";
                out.value = -e.value;
            } else {
                return std::nullopt;
            }
            // Reached only when one of the names above matched, with axis and value already set.
            out.type = InputEvent::Type::Axis;
            return out;
        case WindowEventType::ControllerButtonDown:
        case WindowEventType::ControllerButtonUp: {
            // A gamepad's buttons stand for the keys of the same jobs.
            std::optional<Key> key = GamepadButtonKey(e.name);
            // Buttons missing from the table, such as the shoulder buttons, are dropped.
            if (!key) return std::nullopt;
            out.type = e.type == WindowEventType::ControllerButtonDown ? InputEvent::Type::KeyDown
                                                                       : InputEvent::Type::KeyUp;
            out.key = *key;
            return out;
        }
        case WindowEventType::FingerDown:
        case WindowEventType::FingerUp:
        case WindowEventType::FingerMove:
            out.type = e.type == WindowEventType::FingerDown ? InputEvent::Type::TouchDown
                       : e.type == WindowEventType::FingerUp ? InputEvent::Type::TouchUp
                                                             : InputEvent::Type::TouchMove;
            out.touch = e.finger;
            out.position = Flipped(e.position, windowHeight);
            return out;
        case WindowEventType::Accelerometer:
            out.type = InputEvent::Type::Axis;
            out.axis = "Tilt";
            // Reduces the three readings to a single axis value, so steering by tilt arrives in
            // the same form as a stick.
            out.value = Input::TiltToAxis(e.accel[0], e.accel[1], e.accel[2]);
            return out;
        // Typed text, resizes and controllers coming or going end here; WindowSystem reads resizes
        // from the window event itself.
        default:
            return std::nullopt;
    }
}

}  // namespace korvel
