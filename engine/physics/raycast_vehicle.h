// A car on Bullet's raycast vehicle: a dynamic chassis body of the physics world held up by
// wheels that are suspension rays. The vehicle controller component drives it with throttle,
// brake and steering and reads speed and the steering angle back; the HUD and audio use them.
// Frame: x right, y up, z forward (left-handed); a positive steering angle turns right.
#pragma once

#include <memory>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/body_desc.h"
#include "engine/physics/body_id.h"
#include "engine/physics/vehicle_settings.h"

namespace korvel {

class PhysicsWorld;

// A dynamic body with the settings' chassis box and mass, for a vehicle to be put on.
BodyDesc ChassisBodyDesc(const VehicleSettings& settings, Vector3 position,
                         Quaternion rotation = {});

struct WheelPose {
    Vector3 position;     // wheel centre, world
    Quaternion rotation;  // steering and spin, world
};

class RaycastVehicle {
  public:
    // Puts wheels on an existing body of the world; it becomes dynamic with the settings'
    // mass and never sleeps. The vehicle does not own the body: when the body or the world is
    // destroyed first, the vehicle detaches and goes quiet (speed 0, inputs ignored).
    RaycastVehicle(PhysicsWorld& world, BodyId chassis, const VehicleSettings& settings);
    ~RaycastVehicle();
    RaycastVehicle(const RaycastVehicle&) = delete;
    RaycastVehicle& operator=(const RaycastVehicle&) = delete;

    bool IsAttached() const;
    BodyId Chassis() const;
    const VehicleSettings& Settings() const;

    // throttle [-1, 1] (negative: brake while rolling forward, then reverse), brake [0, 1],
    // steer [-1, 1] (positive: right). Out-of-range values are limited; NaN counts as 0.
    // Applied from the next physics step on.
    void SetInput(float throttle, float brake, float steer);
    float Throttle() const;
    float Brake() const;
    float Steer() const;

    // m/s in the plane of the car's floor (its bouncing on the springs left out): negative
    // when reversing.
    float Speed() const;
    // Degrees the first wheel is turned; positive when turning right. 0 without wheels.
    float SteeringAngle() const;
    int WheelCount() const;
    // An EngineError for an index outside the wheels.
    WheelPose GetWheelPose(int wheel) const;
    bool IsWheelGrounded(int wheel) const;

    // Levels the car on its current heading, lifts it by resetLift and stops it (linear and
    // angular velocity cleared, wheels straight).
    void Reset();

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace korvel
