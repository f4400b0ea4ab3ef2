// A fog zone: when the player's car enters it, the scene's fog colour and density blend
// towards the zone's own, frame by frame, until the density is within 5 % of the target.
// Only the zone entered last blends.
#pragma once

#include "engine/component_api.h"

namespace korvel {

class Collider;

class FogTrigger : public Component {
  public:
    // The zone the player entered last.
    static inline Ref<FogTrigger> activeTrigger;

    Color fogColor{0, 0, 0, 1};
    float targetDensity = 0.01f;
    float changeTimeSpeed = 1;   // per second: a frame closes frame time × this of the gap
    bool isColorChange = false;  // this zone's blend runs

    // Freezes the fog where it is.
    void StopUpdateFog() { isColorChange = false; }

    void BeforeFirstFrame() override;
    void EveryFrame() override;
    void OnBodyEnter(Collider& other) override;
    static void Describe(Fields<FogTrigger>& f);

  private:
    void UpdateFog();
};

}  // namespace korvel
