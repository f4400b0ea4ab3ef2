// The engine's clock: frame time (scaled), unscaled frame time, time scale and the fixed
// physics step. One clock per process, advanced by the engine once per frame and reset when
// an engine starts. A time scale of 0 freezes frame time, scaled waits and physics.
#pragma once

#include <cstdint>

namespace korvel {

struct TimeState {
    float deltaTime = 0;          // seconds of scaled time in this frame
    float unscaledDeltaTime = 0;  // seconds of real (or scripted) time in this frame
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;  // the physics step, seconds of scaled time
    double time = 0;               // scaled seconds since start
    double unscaledTime = 0;
    std::int64_t frameCount = 0;
    double physicsAccumulator = 0;
    bool inPhysicsStep = false;
};

namespace Time {
TimeState& State();
// Inside a physics step this is the physics step, as the physics callbacks expect.
float frameTime();
float unscaledFrameTime();
float timeScale();
// Negative or NaN scales are refused (kept at 0).
void SetTimeScale(float scale);
float physicsStep();
void SetPhysicsStep(float seconds);
double time();
std::int64_t frameCount();
void Reset();
// Frames of a fixed, scripted length (headless runs, --dt): work that is spread over frames by a
// wall-clock budget does a fixed amount a frame instead, so such a run repeats exactly on any
// machine, fast or slow (a sanitizer build). Kept across Reset; off by default.
bool scriptedFrames();
void SetScriptedFrames(bool on);
}  // namespace Time

}  // namespace korvel
