/*
 * Keeps the account of render requests: each one stores the current frame number and raises a
 * running total and a pending count, and taking the pending ones leaves the total as it was.
 */
#include "engine/effects/reflection_probe.h"

#include <limits>

#include "engine/core/time.h"

namespace korvel {

int ReflectionProbe::RenderProbe() {
    lastFrame_ = Time::frameCount();
    // Both counters stop at the largest int, as signed overflow is undefined.
    if (pending_ < std::numeric_limits<int>::max()) ++pending_;
    if (requests_ < std::numeric_limits<int>::max()) ++requests_;
    return requests_;
}

int ReflectionProbe::TakePendingRequests() {
    const int n = pending_;
    pending_ = 0;
    return n;
}

void ReflectionProbe::Describe(Fields<ReflectionProbe>& f) {
    f.Field("mode", &ReflectionProbe::mode).Field("refreshMode", &ReflectionProbe::refreshMode);
    f.Operation("RenderProbe", &ReflectionProbe::Request);
}

}  // namespace korvel
