/*
 * Turns throttle, brake and steer into motion along one of two paths. With a chassis body, Attach
 * supplies a RaycastVehicle and Apply hands it the inputs; without one, StepWithoutPhysics
 * advances speed_ and steer_ and moves the placement itself. Attach builds, replaces and drops the
 * vehicle, while the other methods look it up through live(). The getters follow the same split,
 * so callers need not know which path is in use.
 */
#include "packages/vehicle/vehicle_controller.h"

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/raycast_vehicle.h"
#include "packages/vehicle/point_mass_car.h"

namespace korvel {

namespace {

// NaN or infinity becomes 0, so a follower's bad division cannot get into the physics through
// Drive.
float Finite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

constexpr float kHoldSpeed = 1;  // m/s below which an idle car is held

}  // namespace

// These are defined here because destroying the unique_ptr needs the complete RaycastVehicle type,
// which the header only declares.
VehicleController::VehicleLink::VehicleLink() = default;
VehicleController::VehicleLink::VehicleLink(const VehicleLink&) {}
VehicleController::VehicleLink::~VehicleLink() = default;

RaycastVehicle* VehicleController::live() const {
    RaycastVehicle* v = link_.get();
    // The pointer alone is not enough: link_ can still hold a vehicle whose chassis body is gone.
    return v && v->IsAttached() ? v : nullptr;
}

VehicleSettings VehicleController::Settings() const {
    VehicleSettings s = settings;
    const float x = trackWidth / 2, z = wheelBase / 2;
    const Vector3 corners[4] = {
        {-x, wheelHeight, z}, {x, wheelHeight, z}, {-x, wheelHeight, -z}, {x, wheelHeight, -z}};
    // Replaces whatever wheels the settings held with four copies of the shared wheel. The order
    // is the front pair, then the rear pair, which the i < 2 test relies on. With the default
    // layout the corners lie at x = ±0.75 and z = ±1.25.
    s.wheels.assign(4, wheel);
    for (int i = 0; i < 4; ++i) {
        WheelSettings& w = s.wheels.at(static_cast<std::size_t>(i));
        w.position = corners[i];
        w.steered = w.driven = i < 2;
        w.braked = true;
    }
    return s;
}

RaycastVehicle* VehicleController::Attach() {
    PhysicsWorld* world = CurrentPhysicsWorld();
    RigidBody* rb = object().GetComponent<RigidBody>();
    const BodyId body = rb && world ? rb->body() : BodyId{};
    // Dropping the old vehicle here makes live() null, which switches the getters to the
    // point-mass values.
    if (!body) {
        link_.vehicle.reset();
        return nullptr;
    }
    // Settings are handed over when a vehicle is built, so a change made while this early return
    // holds does not reach the running one.
    if (RaycastVehicle* v = live(); v && link_.world == world && v->Chassis() == body) return v;
    // The old vehicle must go first: the assignment below would otherwise destroy it only after
    // the new one had been built on the body.
    link_.vehicle.reset();
    rb->mass = settings.mass;  // the vehicle sets the body's mass; keep the rigid body's field in step
    link_.vehicle = std::make_unique<RaycastVehicle>(*world, body, Settings());
    link_.world = world;
    // Done after the build, so a body marked kinematic ends up kinematic whatever the vehicle's
    // constructor set on it.
    if (rb->isKinematic) world->SetKinematic(body, true);
    return link_.get();
}

// Does not call Attach: with no live vehicle the inputs are just stored until the next
// PhysicsStep. While playerInput is true, that step overwrites them.
void VehicleController::Drive(float throttleInput, float brakeInput, float steerInput) {
    throttle = Finite(throttleInput);
    brake = Finite(brakeInput);
    steer = Finite(steerInput);
    if (RaycastVehicle* v = live()) Apply(*v);
}

void VehicleController::Apply(RaycastVehicle& v) {
    // A car left without throttle or brake near standstill is held by its brakes, so it does
    // not roll away down a slope.
    const bool idle = throttle == 0 && brake == 0 && std::fabs(currentSpeed()) < kHoldSpeed;
    // The hold needs both inputs at exactly 0. At 0.5 m/s such a car gets full brake; at 3 m/s it
    // gets none and coasts.
    v.SetInput(throttle, idle ? 1.0f : brake, steer);
}

void VehicleController::PhysicsStep() {
    if (playerInput) {
        throttle = Input::GetAxis("Vertical");
        steer = Input::GetAxis(tiltSteering ? "Tilt" : "Horizontal");
        brake = 0;
    }
    if (RaycastVehicle* v = Attach()) {
        Apply(*v);
        return;
    }
    StepWithoutPhysics(Time::physicsStep());
}

// Runs after Attach has returned null, so steeringAngle() below reads the steer_ just stored. At
// 10 m/s, with a 2.5 m wheel base and a 10 degree wheel angle, the car yaws about 40 degrees per
// second. Negative speed reverses the turn. The heading changes before the move, so the step
// follows the new direction.
void VehicleController::StepWithoutPhysics(float dt) {
    PointMassCar car{speed_, steer_};
    StepPointMassCar(car, Settings(), {throttle, brake, steer}, dt);
    speed_ = car.speed;
    steer_ = car.steer;
    // Bicycle model: yaw rate from speed, wheel base and the first wheel's angle.
    const float yaw =
        wheelBase > 0 ? speed_ / wheelBase * std::tan(steeringAngle() * kDegToRad) * kRadToDeg * dt
                      : 0.0f;
    Placement& p = placement();
    p.Rotate(Vector3::Up(), yaw, Space::World);
    p.SetPosition(p.position() + p.forward() * (speed_ * dt));
}

// Goes round Apply, which would send the stored inputs, or full brake near standstill.
void VehicleController::OnDisabled() {
    // A disabled controller leaves the car to roll out.
    if (RaycastVehicle* v = live()) v->SetInput(0, 0, 0);
}

float VehicleController::currentSpeed() const {
    const RaycastVehicle* v = live();
    return v ? v->Speed() : speed_;
}

float VehicleController::steeringAngle() const {
    const RaycastVehicle* v = live();
    return v ? v->SteeringAngle() : steer_ * settings.maxSteerAngle;
}

bool VehicleController::onPhysics() const {
    return live() != nullptr;
}

// On physics the order matters: the placement goes to the body, the vehicle resets from there, and
// the resulting pose is copied back to the placement and the rigid body. The velocities are
// cleared last. Without physics the same is done on the placement, keeping only its yaw.
void VehicleController::ResetVehicle() {
    Placement& p = placement();
    RaycastVehicle* v = Attach();
    RigidBody* rb = object().GetComponent<RigidBody>();
    if (!v || !rb) {
        p.SetPositionAndRotation(p.position() + Vector3{0, settings.resetLift, 0},
                                 Quaternion::Euler(0, p.eulerAngles().y, 0));
        speed_ = 0;
        steer_ = 0;
        return;
    }
    // The placement may have been moved by hand since the last step (a respawn): start there.
    rb->MoveToPlacement();
    v->Reset();
    const BodyId body = v->Chassis();
    p.SetPositionAndRotation(link_.world->GetPosition(body), link_.world->GetRotation(body));
    rb->MoveToPlacement();
    rb->SetVelocity({});
    rb->SetAngularVelocity({});
    // The point-mass state is cleared too, so losing the body later does not bring back an old
    // speed.
    speed_ = 0;
    steer_ = 0;
}

// Members of settings and wheel are exposed under flat names, some of them different:
// "wheelFriction" is wheel.friction.
void VehicleController::Describe(Fields<VehicleController>& f) {
    using V = VehicleController;
    using S = VehicleSettings;
    using W = WheelSettings;
    f.Field("mass", &V::settings, &S::mass).Field("engineForce", &V::settings, &S::engineForce);
    f.Field("reverseForce", &V::settings, &S::reverseForce);
    f.Field("maxReverseSpeed", &V::settings, &S::maxReverseSpeed);
    f.Field("brakeForce", &V::settings, &S::brakeForce).Field("maxSteerAngle", &V::settings, &S::maxSteerAngle);
    f.Field("highSpeedSteerAngle", &V::settings, &S::highSpeedSteerAngle);
    f.Field("highSpeedSteerSpeed", &V::settings, &S::highSpeedSteerSpeed);
    f.Field("steerSpeed", &V::settings, &S::steerSpeed);
    f.Field("dragCoefficient", &V::settings, &S::dragCoefficient);
    f.Field("rollingResistance", &V::settings, &S::rollingResistance);
    f.Field("resetLift", &V::settings, &S::resetLift);
    f.Field("wheelBase", &V::wheelBase).Field("trackWidth", &V::trackWidth);
    f.Field("wheelHeight", &V::wheelHeight).Field("wheelRadius", &V::wheel, &W::radius);
    f.Field("suspensionRestLength", &V::wheel, &W::suspensionRestLength);
    f.Field("suspensionStiffness", &V::wheel, &W::suspensionStiffness);
    f.Field("wheelFriction", &V::wheel, &W::friction).Field("rollInfluence", &V::wheel, &W::rollInfluence);
    f.Field("playerInput", &V::playerInput).Field("tiltSteering", &V::tiltSteering).Field("throttle", &V::throttle);
    f.Field("brake", &V::brake).Field("steer", &V::steer);
    f.Operation("ResetVehicle", &V::ResetVehicle);
}

}  // namespace korvel
