// The vehicle controller's model for a car without a physics body: speed along the heading
// from engine force, brakes, air drag and rolling resistance of the same tuning figures as the
// raycast vehicle, and the wheels turning towards the steering input at the same rate.
#pragma once

#include "engine/physics/vehicle_settings.h"

namespace korvel {

struct PointMassCar {
    float speed = 0;  // m/s along the heading, negative when reversing
    float steer = 0;  // the wheels' turn as a fraction of maxSteerAngle, -1..1
};

struct DriveInput {
    float throttle = 0;  // -1..1
    float brake = 0;     // 0..1
    float steer = 0;     // -1..1
};

// One step of dt seconds. Inputs out of range are limited; a throttle against the motion
// brakes until the car has stopped.
void StepPointMassCar(PointMassCar& car, const VehicleSettings& settings, DriveInput input,
                      float dt);

}  // namespace korvel
