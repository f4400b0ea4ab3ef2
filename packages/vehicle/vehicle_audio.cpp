/*
 * Derives the gear and engine pitch from the car's speed on each frame, keeps both for readers,
 * and passes the pitch to an audio source if one is found. With no controller the speed counts as
 * 0.
 */
#include "packages/vehicle/vehicle_audio.h"

#include "engine/physics/gear_table.h"
#include "packages/vehicle/vehicle_controller.h"

namespace korvel {

void VehicleAudio::EveryFrame() {
    const auto* car = object().GetComponent<VehicleController>();
    const float speed = car ? car->currentSpeed() : 0.0f;
    // Built anew on each call, so a change to gearTopSpeeds takes effect on the next frame.
    const GearTable table{{gearTopSpeeds.begin(), gearTopSpeeds.end()}};
    gear_ = GearFromSpeed(table, speed);
    pitch_ = EnginePitch(EngineRevs(table, speed), minPitch, maxPitch);
    AudioSource* source = engineSource ? engineSource.get() : object().GetComponent<AudioSource>();
    if (source) source->pitch = pitch_;
}

void VehicleAudio::Describe(Fields<VehicleAudio>& f) {
    f.Field("gearTopSpeeds", &VehicleAudio::gearTopSpeeds)
        .Field("minPitch", &VehicleAudio::minPitch);
    f.Field("maxPitch", &VehicleAudio::maxPitch).Field("engineSource", &VehicleAudio::engineSource);
}

}  // namespace korvel
