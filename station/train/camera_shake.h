// CameraShake: while enabled, moves its object (a camera) to a random point within
// `shakeAmount` of where it stood when enabled, every frame. Disabling it leaves it where it is.
#pragma once

#include "engine/component_api.h"

namespace korvel {

class CameraShake : public Component {
  public:
    float shakeAmount = 0.7f;  // radius of the offset, in the parent's units

    void OnEnabled() override;
    void EveryFrame() override;
    Vector3 originalPosition() const { return originalPos; }
    static void Describe(Fields<CameraShake>& f);

  private:
    Vector3 originalPos;
};

}  // namespace korvel
