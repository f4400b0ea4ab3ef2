// VehicleAudio: the car's current gear from its speed and a gear table, and the engine sound's
// pitch from the revs within that gear. It reads the VehicleController on its own object every
// frame; the pitch goes to `engineSource` (or, when that is unset, to an audio source on the
// same object) when there is one, and is kept as state either way.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/component_api.h"

namespace korvel {

class VehicleAudio : public Component {
  public:
    List<float> gearTopSpeeds{7, 14, 22, 32, 45};  // m/s at the top of each gear, rising
    float minPitch = 0.8f;                         // engine pitch at the bottom of a gear
    float maxPitch = 2.0f;                         // and at its top
    Ref<AudioSource> engineSource;                 // the engine loop

    // 0-based gear (the HUD shows it), and the pitch last given to the engine sound.
    int currentGear() const { return gear_; }
    float enginePitch() const { return pitch_; }

    void EveryFrame() override;
    static void Describe(Fields<VehicleAudio>& f);

  private:
    int gear_ = 0;
    float pitch_ = 1;
};

}  // namespace korvel
