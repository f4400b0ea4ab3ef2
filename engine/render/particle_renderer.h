// ParticleRenderer: draws the particles of the ParticleSystem on its object as small squares
// facing the main camera, in the system's start colour times the material's, fading out over
// their life. Its sorting order is the renderer's (set by ParticleNoTimeScale).
#pragma once

#include "engine/render/render_component.h"
#include "engine/resources/basic_assets.h"
#include "engine/scene/fields.h"

namespace korvel {

class ParticleRenderer : public RenderComponent {
  public:
    Ref<Material> material;  // null: plain white
    static void Describe(Fields<ParticleRenderer>& f);
};

}  // namespace korvel
