/*
 * Starts one delayed sequence that renders the real-time probes and skips those in other modes;
 * destroying the object comes last, after its work is done.
 */
#include "station/interactables/bake_all_probes.h"

#include "engine/effects/reflection_probe.h"

namespace korvel {

void BakeAllProbes::BeforeFirstFrame() {
    StartSequence(Bake(), "Bake");
}

Sequence BakeAllProbes::Bake() {
    co_await WaitSeconds{2};
    for (ReflectionProbe* probe : CurrentScene().FindComponentsOfType<ReflectionProbe>())
        if (probe->mode == ReflectionProbeMode::Realtime) probe->RenderProbe();
    CurrentScene().Destroy(object());
}

}  // namespace korvel
