// VehicleController: drives one car. Input comes from the player (the "Vertical" and
// "Horizontal" axes: arrows/WASD, gamepad, on-screen buttons, tilt) or from a follower that
// calls Drive. Speed is in metres per second in the plane of the car's floor (its bouncing on
// the springs is no speed), negative when reversing; the steering angle is that of the first
// wheel, in degrees, positive when turning right (clockwise seen from above).
//
// With a RigidBody (and a solid collider for the chassis) on its object and a physics system in
// the engine, the car is a raycast vehicle of the physics world: four suspension-ray wheels,
// engine force on the front wheels, brakes on all four. Without a body (a headless scene
// without physics) it moves by a point-mass model with the same figures, so games and tests
// that only need a car that drives still run.
#pragma once

#include <memory>

#include "engine/component_api.h"
#include "engine/physics/vehicle_settings.h"

namespace korvel {

class PhysicsWorld;
class RaycastVehicle;

class VehicleController : public Component {
public:
    // Tuning of a small city car (0-100 km/h in about 10 s, about 160 km/h flat out): mass,
    // engine, brakes, steering, drag. Its wheels are laid out from the fields below.
    VehicleSettings settings;
    // The four wheels' suspension and grip; their positions come from the layout.
    WheelSettings wheel;
    // Wheels: front and rear axles wheelBase apart, centred on the object's origin.
    float wheelBase = 2.5f;   // m
    float trackWidth = 1.5f;  // m between left and right wheels
    float wheelHeight = 0;    // m, suspension tops above the object's origin

    bool playerInput = true;    // false: a follower drives the car through Drive
    bool tiltSteering = false;  // the player steers by tilting the device ("Tilt" axis)

    // Driving inputs: throttle -1..1 (negative: brake while rolling forward, then reverse),
    // brake 0..1, steer -1..1 (positive: right). Read every physics step. With neither
    // throttle nor brake a car below 1 m/s is held by its brakes (no rolling off on a slope).
    float throttle = 0;
    float brake = 0;
    float steer = 0;

    float currentSpeed() const;
    float steeringAngle() const;
    // Sets the inputs and hands them to the car at once.
    void Drive(float throttle, float brake, float steer);
    // Levels the car on its current heading (taken from its placement), lifts it by resetLift
    // and clears its linear and angular velocity.
    void ResetVehicle();
    // True while the car runs on the physics world's raycast vehicle.
    bool onPhysics() const;
    // The settings with the four wheels laid out (front wheels steered and driven).
    VehicleSettings Settings() const;

    void PhysicsStep() override;
    void OnDisabled() override;
    static void Describe(Fields<VehicleController>& f);

  protected:
    // Point-mass model, used without a physics body.
    float speed_ = 0;
    float steer_ = 0;  // the wheels' turn as a fraction of maxSteerAngle

  private:
    // Finds the chassis body; (re)builds the raycast vehicle on it when it changed.
    RaycastVehicle* Attach();
    void Apply(RaycastVehicle& vehicle);
    void StepWithoutPhysics(float dt);

    // The raycast vehicle on the chassis body, built on first use; a copy of the component
    // (an object template copied into the scene) starts without one and builds its own.
    struct VehicleLink {
        VehicleLink();
        VehicleLink(const VehicleLink&);
        VehicleLink& operator=(const VehicleLink&) = delete;
        ~VehicleLink();
        RaycastVehicle* get() const { return vehicle.get(); }
        std::unique_ptr<RaycastVehicle> vehicle;
        PhysicsWorld* world = nullptr;  // the vehicle's; valid while it is attached
    };
    // The vehicle when it is attached to a live chassis body, else null.
    RaycastVehicle* live() const;

    VehicleLink link_;
};

}  // namespace korvel
