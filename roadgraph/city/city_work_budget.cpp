#include "roadgraph/city/city_work_budget.h"

#include <chrono>

#include "engine/core/time.h"

namespace korvel::CityWorkBudget {

namespace {
using Clock = std::chrono::steady_clock;
bool active = false;
Clock::time_point deadline;
// With scripted frames, a frame's budget is this many pieces of work instead of a time, so the
// shipped city stands after the same few dozen frames on every machine.
constexpr int kScriptedPieces = 48;
int piecesLeft = 0;
}  // namespace

void Begin(double milliseconds) {
    active = true;
    piecesLeft = kScriptedPieces;
    deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double, std::milli>(milliseconds));
}

void End() {
    active = false;
}

bool Active() {
    return active;
}

bool Spent() {
    if (!active) return false;
    if (Time::scriptedFrames()) return piecesLeft-- <= 0;
    return Clock::now() >= deadline;
}

}  // namespace korvel::CityWorkBudget
