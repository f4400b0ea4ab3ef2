/*
 * Holds the process's single clock state and gives checked access to it. The setters filter bad
 * values, while code that takes State() by reference can write the fields directly.
 */
#include "engine/core/time.h"

#include <cmath>

namespace korvel::Time {

TimeState& State() {
    static TimeState s;
    return s;
}

float frameTime() {
    const TimeState& s = State();
    // With a 0.02 s step and a 0.016 s frame, callers inside a physics step get 0.02.
    return s.inPhysicsStep ? s.fixedDeltaTime : s.deltaTime;
}
float unscaledFrameTime() {
    return State().unscaledDeltaTime;
}
float timeScale() {
    return State().timeScale;
}
void SetTimeScale(float scale) {
    State().timeScale = (std::isnan(scale) || scale < 0) ? 0 : scale;
}
float physicsStep() {
    return State().fixedDeltaTime;
}
void SetPhysicsStep(float seconds) {
    // Zero, negative, NaN or infinite steps leave the previous one in place.
    if (seconds > 0 && std::isfinite(seconds)) State().fixedDeltaTime = seconds;
}
double time() {
    return State().time;
}
std::int64_t frameCount() {
    return State().frameCount;
}
void Reset() {
    State() = TimeState{};
}

namespace {
bool scripted = false;
}  // namespace
bool scriptedFrames() {
    return scripted;
}
void SetScriptedFrames(bool on) {
    scripted = on;
}

}  // namespace korvel::Time
