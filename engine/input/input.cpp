/*
 * Folds each frame's input events into one shared State, which the query functions read.
 * BeginFrame first clears what lasts a single frame (down and up edges, taps, wheel, motion) and
 * then applies the events in order; held keys, axis values, touches and the quit flag carry over.
 * An axis query picks the strongest of keys, analogue values from events and values set through
 * HoldAxis. Steering preferences live in a separate static, so Reset does not touch them.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <map>
#include <string>
#include <utility>

namespace korvel::Input {

namespace {
constexpr int kKeys = static_cast<int>(Key::Count);
struct State {
    std::bitset<kKeys> held, down, up;
    std::array<bool, 3> mouseHeld{}, mouseDown{}, mouseUp{};
    Vector2 mouse;
    bool mouseSeen = false;  // a position has been given: motion can be taken from its change
    Vector2 motion;          // this frame's
    // The transparent comparison lets GetAxis look up a string_view without building a string.
    std::map<std::string, float, std::less<>> axes;
    // Keyed by the control's address, which is only compared here, so each source holds at most
    // one axis.
    std::map<const void*, std::pair<std::string, float>> held_axes;
    std::vector<std::string> taps;
    std::map<long long, std::pair<Vector2, bool>> touches;  // finger: position, pressed now
    float wheel = 0;
    bool quit = false;
};
State& S() {
    static State s;
    return s;
}
bool ValidButton(int b) {
    return b >= 0 && b < 3;
}
}  // namespace

void BeginFrame(const std::vector<InputEvent>& events) {
    State& s = S();
    s.down.reset();
    s.up.reset();
    s.mouseDown = {};
    s.mouseUp = {};
    s.taps.clear();
    s.wheel = 0;
    s.motion = {};
    // A finger outlives the frame; only its pressed mark ends here.
    for (auto& [id, touch] : s.touches) touch.second = false;
    for (const InputEvent& e : events) {
        int k = static_cast<int>(e.key);
        switch (e.type) {
            case InputEvent::Type::KeyDown:
                if (k < 0 || k >= kKeys) break;
                // A repeated KeyDown of a held key sets no new edge. A press and release within
                // one frame leave both edges set and held false, so a quick tap is still seen.
                if (!s.held[k]) s.down[k] = true;
                s.held[k] = true;
                break;
            case InputEvent::Type::KeyUp:
                if (k < 0 || k >= kKeys) break;
                if (s.held[k]) s.up[k] = true;
                s.held[k] = false;
                break;
            case InputEvent::Type::MouseDown:
                // The position is taken before the button is checked, so a button that is not
                // tracked still moves the mouse.
                s.mouse = e.position;
                s.mouseSeen = true;
                if (!ValidButton(e.button)) break;
                if (!s.mouseHeld[e.button]) s.mouseDown[e.button] = true;
                s.mouseHeld[e.button] = true;
                break;
            case InputEvent::Type::MouseUp:
                s.mouse = e.position;
                s.mouseSeen = true;
                if (!ValidButton(e.button)) break;
                if (s.mouseHeld[e.button]) s.mouseUp[e.button] = true;
                s.mouseHeld[e.button] = false;
                break;
            case InputEvent::Type::MouseMove: {
                // Without device motion the change of position is used. The first position ever
                // seen gives zero, since measuring from the default position would look like a
                // jump. Several moves in a frame add up: 640 to 650 to 655 gives 15.
                const Vector2 moved = e.motion.x != 0 || e.motion.y != 0 ? e.motion
                                      : s.mouseSeen                      ? e.position - s.mouse
                                                                         : Vector2{};
                if (std::isfinite(moved.x) && std::isfinite(moved.y)) s.motion = s.motion + moved;
                s.mouse = e.position;
                s.mouseSeen = true;
                break;
            }
            case InputEvent::Type::Tap:
                s.taps.push_back(e.widget);
                break;
            case InputEvent::Type::Axis:
                // The value stays until the next event of the same axis. 1.7 is stored as 1, and a
                // value that is not finite as 0.
                s.axes[e.axis] =
                    std::isfinite(e.value) ? std::fmax(-1.f, std::fmin(1.f, e.value)) : 0.f;
                break;
            case InputEvent::Type::Quit:
                s.quit = true;
                break;
            case InputEvent::Type::Wheel:
                if (std::isfinite(e.value)) s.wheel += e.value;
                break;
            case InputEvent::Type::TouchDown:
                // The right side is evaluated before operator[] inserts the finger, so count still
                // tells whether it was already down; if it was, pressed is false.
                s.touches[e.touch] = {e.position, !s.touches.count(e.touch)};
                break;
            case InputEvent::Type::TouchMove:
                // A move of a finger that is not down is dropped; operator[] here would invent a
                // touch.
                if (auto it = s.touches.find(e.touch); it != s.touches.end())
                    it->second.first = e.position;
                break;
            case InputEvent::Type::TouchUp:
                s.touches.erase(e.touch);
                break;
        }
    }
}

void Reset() {
    S() = State{};
}

bool GetKey(Key key) {
    // The key indexes the bitset unchecked, here and in the two queries below, so it must be below
    // Key::Count.
    return S().held[static_cast<int>(key)];
}
bool GetKeyDown(Key key) {
    return S().down[static_cast<int>(key)];
}
bool GetKeyUp(Key key) {
    return S().up[static_cast<int>(key)];
}
bool GetMouseButton(int b) {
    // The range test comes first and short-circuits, so another button number gives false and
    // never indexes the array.
    return ValidButton(b) && S().mouseHeld[b];
}
bool GetMouseButtonDown(int b) {
    return ValidButton(b) && S().mouseDown[b];
}
bool GetMouseButtonUp(int b) {
    return ValidButton(b) && S().mouseUp[b];
}
Vector2 mousePosition() {
    return S().mouse;
}
Vector2 mouseMotion() {
    return S().motion;
}
float mouseWheel() {
    return S().wheel;
}
std::vector<Pointer> pointers() {
    const State& s = S();
    std::vector<Pointer> out;
    if (s.mouseHeld[0]) out.push_back({true, 0, s.mouse, s.mouseDown[0]});
    for (const auto& [id, touch] : s.touches) out.push_back({false, id, touch.first, touch.second});
    return out;
}
const std::vector<std::string>& taps() {
    return S().taps;
}
bool quitRequested() {
    return S().quit;
}

namespace {
SteeringOptions& Steering() {
    static SteeringOptions options;
    return options;
}
}  // namespace

void SetSteeringOptions(SteeringOptions options) {
    // Zero is kept and mutes the "Tilt" axis; a negative or non-finite sensitivity becomes 1.
    if (!std::isfinite(options.tiltSensitivity) || options.tiltSensitivity < 0)
        options.tiltSensitivity = 1;
    Steering() = options;
}
const SteeringOptions& steeringOptions() {
    return Steering();
}

float GetSteeringAxis(std::string_view name) {
    float v = GetAxis(name);
    // With sensitivity 3 a tilt of 0.2 gives 0.6, while 0.4 gives 1.2 and is cut to 1.
    if (name == "Tilt") v = std::clamp(v * Steering().tiltSensitivity, -1.0f, 1.0f);
    return Steering().invert ? -v : v;
}

float GetAxis(std::string_view name) {
    float keys = 0;
    if (name == "Horizontal")
        keys = (GetKey(Key::Right) || GetKey(Key::D) ? 1.f : 0.f) -
               (GetKey(Key::Left) || GetKey(Key::A) ? 1.f : 0.f);
    else if (name == "Vertical")
        keys = (GetKey(Key::Up) || GetKey(Key::W) ? 1.f : 0.f) -
               (GetKey(Key::Down) || GetKey(Key::S) ? 1.f : 0.f);
    auto it = S().axes.find(name);
    float value = keys;
    // The comparison is strict, so keys win a tie: Right held against a stick at -1 stays 1. Left
    // and Right together cancel to 0, and then even a stick at 0.3 counts.
    if (it != S().axes.end() && std::fabs(it->second) > std::fabs(value)) value = it->second;
    if (name == "Vertical") {
        // A gamepad's triggers: throttle less brake.
        auto analog = [](std::string_view n) {
            auto a = S().axes.find(n);
            return a != S().axes.end() ? a->second : 0.0f;
        };
        // Throttle 0.8 with brake 0.3 gives 0.5; an axis that was never reported counts as 0.
        const float triggers = analog("Throttle") - analog("Brake");
        if (std::fabs(triggers) > std::fabs(value)) value = triggers;
    }
    for (const auto& [source, held] : S().held_axes)
        if (held.first == name && std::fabs(held.second) > std::fabs(value)) value = held.second;
    return value;
}

namespace {
// Finiteness is tested first because fmin and fmax ignore a NaN: fmin(1, NaN) is 1, which would
// turn a bad reading into full deflection.
float ClampAxis(float v) {
    return std::isfinite(v) ? std::fmax(-1.f, std::fmin(1.f, v)) : 0.f;
}
}  // namespace

void HoldAxis(const void* source, std::string axis, float value) {
    // A later call by the same source replaces its entry, even for another axis. The entry stays
    // across frames until ReleaseAxis or Reset, so a control has to release before it goes away.
    S().held_axes[source] = {std::move(axis), ClampAxis(value)};
}

void ReleaseAxis(const void* source) {
    S().held_axes.erase(source);
}

float TiltToAxis(float accelX, float accelY, float accelZ, float fullTiltDegrees) {
    // Roll: the angle of gravity out of the device's y-z plane.
    const float sideways = std::sqrt(accelY * accelY + accelZ * accelZ);
    if (!std::isfinite(accelX) || !std::isfinite(sideways) || (accelX == 0 && sideways == 0))
        return 0;
    if (!(fullTiltDegrees > 0)) return 0;
    // Only the ratio of the two lengths matters, so the unit cancels out, and pitching the device
    // leaves `sideways` unchanged. A roll of 15 degrees with full tilt at 30 gives 0.5; 45 degrees
    // gives 1.5, limited to 1.
    const float rollDegrees = std::atan2(accelX, sideways) * 57.29578f;
    return ClampAxis(rollDegrees / fullTiltDegrees);
}

}  // namespace korvel::Input
