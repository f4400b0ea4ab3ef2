#include "packages/vehicle/vehicle_camera.h"

#include <cmath>

#include "packages/vehicle/vehicle_controller.h"

namespace korvel {

void VehicleCamera::AfterUpdate() {
    Placement& p = placement();
    if (useFixedAnchor) {
        if (!fixedAnchor) return;
        p.SetPositionAndRotation(fixedAnchor->placement().position(), fixedAnchor->placement().rotation());
        return;
    }
    if (!target) return;
    const Placement& t = target->placement();
    Vector3 wanted = t.position() - t.forward() * distance + Vector3{0, height, 0};
    float k = 1 - std::exp(-smoothness * Time::frameTime());
    p.SetPosition(LerpUnclamped(p.position(), wanted, k));
    p.LookAt(t.position());
}

void VehicleCamera::Describe(Fields<VehicleCamera>& f) {
    f.Field("target", &VehicleCamera::target).Field("fixedAnchor", &VehicleCamera::fixedAnchor);
    f.Field("useFixedAnchor", &VehicleCamera::useFixedAnchor).Field("distance", &VehicleCamera::distance);
    f.Field("height", &VehicleCamera::height).Field("smoothness", &VehicleCamera::smoothness);
}

int GearForSpeed(const List<float>& table, float speed) {
    float s = std::fabs(speed);
    for (int i = 0; i < table.Count(); ++i)
        if (s < table[i]) return i;
    return table.empty() ? 0 : table.Count() - 1;
}

void VehicleAudio::EveryFrame() {
    auto* car = object().GetComponent<VehicleController>();
    float speed = car ? std::fabs(car->currentSpeed()) : 0;
    gear_ = GearForSpeed(gearTopSpeeds, speed);
    float lo = gear_ > 0 ? gearTopSpeeds[gear_ - 1] : 0;
    float hi = gearTopSpeeds.empty() ? 1 : gearTopSpeeds[gear_];
    pitch_ = minPitch + (maxPitch - minPitch) * InverseLerp(lo, hi, speed);
}

void VehicleAudio::Describe(Fields<VehicleAudio>& f) {
    f.Field("gearTopSpeeds", &VehicleAudio::gearTopSpeeds).Field("minPitch", &VehicleAudio::minPitch);
    f.Field("maxPitch", &VehicleAudio::maxPitch);
}

}  // namespace korvel
