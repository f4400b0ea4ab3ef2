/*
 * Registers the particle renderer's material and its inherited sorting order as named fields.
 */
#include "engine/render/particle_renderer.h"

namespace korvel {

void ParticleRenderer::Describe(Fields<ParticleRenderer>& f) {
    f.Field("material", &ParticleRenderer::material);
    f.Field<int>("sortingOrder", &ParticleRenderer::sortingOrder);
}

}  // namespace korvel
