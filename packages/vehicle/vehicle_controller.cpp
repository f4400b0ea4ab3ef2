#include "packages/vehicle/vehicle_controller.h"

#include <cmath>

namespace korvel {

void VehicleController::ResetVehicle() {
    Placement& p = placement();
    Vector3 e = p.eulerAngles();
    p.SetRotation(Quaternion::Euler(0, e.y, 0));
    p.SetPosition(p.position() + Vector3{0, 0.5f, 0});
    speed_ = 0;
}

void VehicleController::PhysicsStep() {
    float dt = Time::physicsStep();
    if (playerInput) {
        throttle = Input::GetAxis("Vertical");
        steer = Input::GetAxis("Horizontal");
        brake = 0;
    }
    float t = Clamp(throttle, -1.0f, 1.0f);
    float b = Clamp01(brake);
    steer_ = Clamp(steer, -1.0f, 1.0f);
    // Engine force fades towards the top speed; reversing has its own, lower limit.
    if (t > 0 && speed_ >= 0)
        speed_ += acceleration * t * (1 - speed_ / topSpeed) * dt;
    else if (t < 0 && speed_ <= 0)
        speed_ += acceleration * t * (1 + speed_ / reverseTopSpeed) * dt;
    else if (t != 0)
        b = std::fmax(b, std::fabs(t));  // pushing against the motion brakes
    float slow = (brakeDeceleration * b + (t == 0 ? drag : 0)) * dt;
    speed_ = std::fabs(speed_) <= slow ? 0 : speed_ - std::copysign(slow, speed_);
    // Bicycle model: yaw rate from speed, wheel base and the first wheel's angle.
    float angle = steeringAngle() * kDegToRad;
    float yaw = speed_ / wheelBase * std::tan(angle) * kRadToDeg * dt;
    Placement& p = placement();
    p.Rotate(Vector3::Up(), yaw, Space::World);
    p.SetPosition(p.position() + p.forward() * (speed_ * dt));
}

void VehicleController::Describe(Fields<VehicleController>& f) {
    f.Field("topSpeed", &VehicleController::topSpeed).Field("acceleration", &VehicleController::acceleration);
    f.Field("brakeDeceleration", &VehicleController::brakeDeceleration);
    f.Field("reverseTopSpeed", &VehicleController::reverseTopSpeed);
    f.Field("maxSteerAngle", &VehicleController::maxSteerAngle).Field("wheelBase", &VehicleController::wheelBase);
    f.Field("drag", &VehicleController::drag).Field("playerInput", &VehicleController::playerInput);
    f.Operation("ResetVehicle", &VehicleController::ResetVehicle);
}

}  // namespace korvel
