/*
 * Places the camera in AfterUpdate, either locked to an anchor's position and rotation or easing
 * towards a point behind and above a target while looking at it.
 */
#include "packages/vehicle/vehicle_camera.h"

#include <cmath>

namespace korvel {

void VehicleCamera::AfterUpdate() {
    Placement& p = placement();
    if (useFixedAnchor) {
        // An unset anchor leaves the camera where it is; the target is no fallback.
        if (!fixedAnchor) return;
        p.SetPositionAndRotation(fixedAnchor->placement().position(),
                                 fixedAnchor->placement().rotation());
        return;
    }
    if (!target) return;
    const Placement& t = target->placement();
    const Vector3 wanted = t.position() - t.forward() * distance + Vector3{0, height, 0};
    // The exponential makes the easing independent of frame rate: with smoothness 5, a 0.02 s
    // frame closes about 9.5 % of the gap, and two of them as much as one of 0.04 s.
    const float k = 1 - std::exp(-smoothness * Time::frameTime());
    p.SetPosition(LerpUnclamped(p.position(), wanted, k));
    p.LookAt(t.position());
}

void VehicleCamera::Describe(Fields<VehicleCamera>& f) {
    f.Field("target", &VehicleCamera::target).Field("fixedAnchor", &VehicleCamera::fixedAnchor);
    f.Field("useFixedAnchor", &VehicleCamera::useFixedAnchor)
        .Field("distance", &VehicleCamera::distance);
    f.Field("height", &VehicleCamera::height).Field("smoothness", &VehicleCamera::smoothness);
}

}  // namespace korvel
