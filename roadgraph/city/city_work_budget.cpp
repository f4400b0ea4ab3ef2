/*
 * Keeps a single shared deadline on a monotonic clock, so changes to the system time do not move
 * it; a second Begin simply replaces the first.
 */
#include "roadgraph/city/city_work_budget.h"

#include <chrono>

namespace korvel::CityWorkBudget {

namespace {
using Clock = std::chrono::steady_clock;
bool active = false;
Clock::time_point deadline;
}  // namespace

void Begin(double milliseconds) {
    active = true;
    deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double, std::milli>(milliseconds));
}

void End() {
    active = false;
}

bool Active() {
    return active;
}

// A budget of zero milliseconds is spent at once.
bool Spent() {
    return active && Clock::now() >= deadline;
}

}  // namespace korvel::CityWorkBudget
