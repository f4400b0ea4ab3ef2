// VehicleController: drives one car. Input comes from the player (the "Vertical" and
// "Horizontal" axes: arrows/WASD, gamepad, on-screen buttons, tilt) or from a follower that
// sets the driving inputs. Speed is in metres per second along the car's forward axis,
// negative when reversing; the steering angle is that of the first wheel, in degrees,
// positive when turning right (clockwise seen from above).
//
// Without a physics body (headless scenes without physics) the car moves by a simple
// kinematic model with the same tuning figures, so the game runs and is testable anyway.
#pragma once

#include "engine/component_api.h"

namespace korvel {

class VehicleController : public Component {
public:
    // Tuning of a small city car.
    float topSpeed = 44.4f;          // m/s (160 km/h)
    float acceleration = 3.6f;       // m/s² from standstill (0–100 km/h in about 10 s)
    float brakeDeceleration = 8.0f;  // m/s²
    float reverseTopSpeed = 8.0f;    // m/s
    float maxSteerAngle = 30.0f;     // degrees at the first wheel
    float wheelBase = 2.5f;          // metres, for the turning circle
    float drag = 0.4f;               // m/s² lost when coasting
    bool playerInput = true;         // false: a follower sets the inputs below

    // Driving inputs for this frame: throttle -1..1 (negative: reverse), brake 0..1,
    // steer -1..1 (positive: right).
    float throttle = 0;
    float brake = 0;
    float steer = 0;

    float currentSpeed() const { return speed_; }
    float steeringAngle() const { return steer_ * maxSteerAngle; }
    // Levels the car on its current heading, lifts it slightly and clears its velocities.
    void ResetVehicle();

    void PhysicsStep() override;
    static void Describe(Fields<VehicleController>& f);

protected:
    float speed_ = 0;
    float steer_ = 0;
};

}  // namespace korvel
