/*
 * Advances the particle system by unscaled time while the time scale is below 0.01; above that it
 * stays out, so the system is not moved twice.
 */
#include "services/particle_no_time_scale.h"

#include "engine/effects/particle_system.h"
#include "engine/render/particle_renderer.h"

namespace korvel {

void ParticleNoTimeScale::OnCreate() {
    particle = object().GetComponent<ParticleSystem>();
    psRenderer = object().GetComponent<ParticleRenderer>();
    psRenderer->sortingOrder = 1;
}

void ParticleNoTimeScale::EveryFrame() {
    if (Time::timeScale() < 0.01f) particle->Simulate(Time::unscaledFrameTime(), true, false);
}

}  // namespace korvel
