/*
 * Maps one SDL event to at most one engine event by a switch on SDL's type, keeping no state
 * between calls. Some results are only half done: finger positions are still fractions, a resize
 * carries SDL's window size, and an added controller carries its device index. Window::PollEvents
 * completes these three before it passes the events on. Names of keys, controller buttons and axes
 * are lowered here, so later code can compare them as plain strings.
 */
#include "engine/window/sdl_events.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace korvel {

// Lowers SDL's display name, so the left control key, "Left Ctrl" to SDL, becomes "left ctrl".
std::string KeyName(int keycode) {
    std::string name = SDL_GetKeyName(static_cast<SDL_Keycode>(keycode));
    // The cast to unsigned char matters: tolower is undefined for negative values, which the bytes
    // of a non-ASCII key name can be where char is signed.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// The negative end reaches one step further than the positive one: -32768 / 32767 is about
// -1.00003, which the clamp brings back to -1, while 32767 gives exactly 1.
float NormalizeAxis(int raw) {
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

namespace {

// A button number without a case of its own counts as the left button.
MouseButton ButtonOf(Uint8 sdl) {
    switch (sdl) {
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        case SDL_BUTTON_X1:
            return MouseButton::X1;
        case SDL_BUTTON_X2:
            return MouseButton::X2;
        default:
            return MouseButton::Left;
    }
}

// Takes null as empty text, since SDL returns null for a button or axis it has no name for; the
// callers then drop the event.
std::string Lower(const char* text) {
    std::string s = text ? text : "";
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// Fields that a type does not use keep WindowEvent's defaults.
std::optional<WindowEvent> TranslateSdlEvent(const SDL_Event& e) {
    WindowEvent out;
    switch (e.type) {
        case SDL_QUIT:
            out.type = WindowEventType::Quit;
            return out;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.type = e.type == SDL_KEYDOWN ? WindowEventType::KeyDown : WindowEventType::KeyUp;
            out.name = KeyName(e.key.keysym.sym);
            out.repeat = e.key.repeat != 0;
            if (out.name.empty()) return std::nullopt;
            return out;
        case SDL_TEXTINPUT:
            out.type = WindowEventType::TextInput;
            // The length is bounded by the array's size, so reading stops at its end even when no
            // terminator is found.
            out.name = std::string(e.text.text, strnlen(e.text.text, sizeof e.text.text));
            return out;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            out.type = e.type == SDL_MOUSEBUTTONDOWN ? WindowEventType::MouseButtonDown
                                                     : WindowEventType::MouseButtonUp;
            out.button = ButtonOf(e.button.button);
            out.clicks = e.button.clicks;
            out.position = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            return out;
        case SDL_MOUSEMOTION:
            out.type = WindowEventType::MouseMove;
            out.position = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            out.motion = {static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)};
            return out;
        case SDL_MOUSEWHEEL: {
            out.type = WindowEventType::MouseWheel;
            // A flipped wheel (natural scrolling) reports opposite signs; multiplying by -1 makes
            // a step of -1 read as 1, the same as on a normal wheel.
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            out.motion = {e.wheel.preciseX * flip, e.wheel.preciseY * flip};
            return out;
        }
        case SDL_WINDOWEVENT:
            // SIZE_CHANGED comes for resizes by the user and by program calls alike, whereas SDL's
            // RESIZED leaves out the latter.
            if (e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) return std::nullopt;
            out.type = WindowEventType::WindowResized;
            out.width = e.window.data1;
            out.height = e.window.data2;
            return out;
        case SDL_CONTROLLERDEVICEADDED:
            out.type = WindowEventType::ControllerAdded;
            out.controller = e.cdevice.which;
            return out;
        case SDL_CONTROLLERDEVICEREMOVED:
            out.type = WindowEventType::ControllerRemoved;
            out.controller = e.cdevice.which;
            return out;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            out.type = e.type == SDL_CONTROLLERBUTTONDOWN ? WindowEventType::ControllerButtonDown
                                                          : WindowEventType::ControllerButtonUp;
            out.controller = e.cbutton.which;
            out.name = Lower(SDL_GameControllerGetStringForButton(
                static_cast<SDL_GameControllerButton>(e.cbutton.button)));
            if (out.name.empty()) return std::nullopt;
            return out;
        case SDL_CONTROLLERAXISMOTION:
            out.type = WindowEventType::ControllerAxis;
            out.controller = e.caxis.which;
            out.name = Lower(SDL_GameControllerGetStringForAxis(
                static_cast<SDL_GameControllerAxis>(e.caxis.axis)));
            out.value = NormalizeAxis(e.caxis.value);
            if (out.name.empty()) return std::nullopt;
            return out;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            out.type = e.type == SDL_FINGERDOWN ? WindowEventType::FingerDown
                       : e.type == SDL_FINGERUP ? WindowEventType::FingerUp
                                                : WindowEventType::FingerMove;
            out.finger = static_cast<long long>(e.tfinger.fingerId);
            // Fractions of the window here; the window turns them into its pixels.
            out.position = {e.tfinger.x, e.tfinger.y};
            return out;
        case SDL_SENSORUPDATE: {
            SDL_Sensor* sensor = SDL_SensorFromInstanceID(e.sensor.which);
            // The lookup gives null for a sensor that is not open; gyroscopes and other kinds are
            // dropped too.
            if (!sensor || SDL_SensorGetType(sensor) != SDL_SENSOR_ACCEL) return std::nullopt;
            out.type = WindowEventType::Accelerometer;
            // An accelerometer fills the first three values of SDL's longer data array, and accel
            // has room for just three.
            std::copy(e.sensor.data, e.sensor.data + 3, out.accel);
            return out;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace korvel
