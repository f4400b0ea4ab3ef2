/*
 * Advances a car's speed and steering by one time step. The inputs are limited first, the throttle
 * is then sorted into engine force or braking by the direction of travel, and the resulting forces
 * change the speed. PointMassCar holds all the state kept between calls.
 */
#include "packages/vehicle/point_mass_car.h"

#include <algorithm>
#include <cmath>

#include "engine/math/scalar.h"

namespace korvel {

namespace {

// NaN counts as no input, which keeps it out of the speed and steering carried to the next step.
float Limit(float v, float lo, float hi) {
    return std::isnan(v) ? 0.0f : Clamp(v, lo, hi);
}

}  // namespace

void StepPointMassCar(PointMassCar& car, const VehicleSettings& s, DriveInput in, float dt) {
    // The negated test also turns away a NaN dt.
    if (!(dt > 0)) return;
    const float throttle = Limit(in.throttle, -1, 1);
    float braking = Limit(in.brake, 0, 1);
    const float mass = s.mass > 0 ? s.mass : 1.0f;

    float engine = 0;
    if (throttle > 0 && car.speed >= 0)
        engine = throttle * s.engineForce;
    else if (throttle < 0 && car.speed <= 0)
        engine = car.speed > -s.maxReverseSpeed ? throttle * s.reverseForce : 0.0f;
    else if (throttle != 0)
        braking = std::max(braking, std::fabs(throttle));
    if (braking > 0) engine = 0;

    // Forces that oppose the motion never turn it round within a step.
    const float v = car.speed;
    const float resist = s.dragCoefficient * v * v +
                         s.rollingResistance * std::min(1.0f, std::fabs(v) / 0.5f) +
                         braking * s.brakeForce;
    // At 0.1 m/s, 8000 N of resistance on 1000 kg over 0.02 s would take off 0.16; the limit makes
    // it 0.1, so the car stops.
    const float slowDown = std::min(std::fabs(v), resist / mass * dt);
    car.speed = v - std::copysign(slowDown, v) + engine / mass * dt;

    const float maxTurn = s.maxSteerAngle > 0 ? s.steerSpeed * dt / s.maxSteerAngle : 1.0f;
    car.steer += Clamp(Limit(in.steer, -1, 1) - car.steer, -maxTurn, maxTurn);
}

}  // namespace korvel
