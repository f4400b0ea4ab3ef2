// Keeps the particle effect on its object moving while the time scale is (nearly) 0, as on
// the frozen selection and end screens: it advances the system, children included, by the
// unscaled frame time. At normal time scale the system moves on its own.
#pragma once

#include "engine/component_api.h"

namespace korvel {

class ParticleSystem;
class ParticleRenderer;

class ParticleNoTimeScale : public Component {
  public:
    void OnCreate() override;
    void EveryFrame() override;
    static void Describe(Fields<ParticleNoTimeScale>&) {}

  private:
    Ref<ParticleSystem> particle;
    Ref<ParticleRenderer> psRenderer;
};

}  // namespace korvel
