/*
 * Each offset is added to the position saved on enabling, not to the current one, so offsets never
 * accumulate.
 */
#include "station/train/camera_shake.h"

namespace korvel {

void CameraShake::OnEnabled() {
    originalPos = placement().localPosition();
}

void CameraShake::EveryFrame() {
    placement().SetLocalPosition(originalPos + Random::InsideUnitSphere() * shakeAmount);
}

void CameraShake::Describe(Fields<CameraShake>& f) {
    f.Field("shakeAmount", &CameraShake::shakeAmount);
}

}  // namespace korvel
