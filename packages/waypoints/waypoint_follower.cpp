#include "packages/waypoints/waypoint_follower.h"

#include <algorithm>
#include <cmath>

#include "packages/vehicle/vehicle_controller.h"

namespace korvel {

namespace {

constexpr float kSlowestCornerSpeed = 2;  // m/s, however sharp the turn

// `d` taken into [-length / 2, length / 2).
float Centred(float d, float length) {
    if (!(length > 0)) return 0;
    d = std::fmod(d + length / 2, length);
    return (d < 0 ? d + length : d) - length / 2;
}

}  // namespace

void WaypointFollower::SetCircuit(WaypointCircuit* c) {
    circuit = c;
    tracking_.circuit = {};
}

float WaypointFollower::SpeedForTurnsAhead(const WaypointCircuit& c, float lookAhead) const {
    const float length = c.Length();
    const float decel = std::max(0.1f, brakingDeceleration);
    const float horizon = cruiseSpeed * cruiseSpeed / (2 * decel) + lookAhead;
    const int n = static_cast<int>(c.points().size());
    float speed = cruiseSpeed;
    for (int i = 0; i < n; ++i) {
        // Distance to the turn, counting a turn still within the look-ahead behind as here.
        const float ahead =
            std::fmod(c.DistanceAt(i) - tracking_.routeDistance + lookAhead + length, length) -
            lookAhead;
        if (ahead > horizon) continue;
        const float sharpness = Clamp(c.TurnAngleAt(i) / 90.0f, 0.0f, 1.5f);
        const float atTurn =
            std::max(kSlowestCornerSpeed, LerpUnclamped(cruiseSpeed, cornerSpeed, sharpness));
        // The car should be down to the turn's speed when it starts to steer into it.
        const float room = std::max(0.0f, ahead - lookAhead);
        speed = std::min(speed, std::sqrt(atTurn * atTurn + 2 * decel * room));
    }
    return speed;
}

void WaypointFollower::PhysicsStep() {
    VehicleController& car = object().RequireComponent<VehicleController>();
    car.playerInput = false;
    const WaypointCircuit* c = circuit.get();
    if (!c || !(c->Length() > 0)) {
        targetSpeed = 0;
        target_ = placement().position();
        car.Drive(0, 1, 0);
        return;
    }
    const Placement& p = placement();
    const float speed = car.currentSpeed();
    const float length = c->Length();

    // The car's place on the route: searched near the last one, so a route that passes close
    // to itself does not make the car jump ahead.
    float& routeDistance = tracking_.routeDistance;
    if (c->handle() != tracking_.circuit) {
        tracking_.circuit = c->handle();
        routeDistance = c->NearestDistance(p.position());
    } else {
        const float window =
            std::max(10.0f, 2 * (lookAheadDistance + std::fabs(speed) * lookAheadPerSpeed));
        const float next = c->NearestDistance(p.position(), routeDistance, window);
        progressDistance += Centred(next - routeDistance, length);
        routeDistance = next;
    }

    // Pure pursuit: the wheel angle that puts the car on an arc through the target point.
    const float lookAhead = lookAheadDistance + std::fabs(speed) * lookAheadPerSpeed;
    target_ = c->GetRoutePosition(routeDistance + lookAhead);
    if (laneOffset != 0) {
        // The lane lies to the right of the route's direction of travel, on the ground plane.
        const Vector3 along = c->GetRouteDirection(routeDistance + lookAhead);
        target_ += Vector3{along.z, 0, -along.x}.Normalized() * laneOffset;
    }
    Vector3 local = p.InverseTransformDirection(target_ - p.position());
    local.y = 0;
    const float reach = local.Magnitude();
    float steer = 0;
    if (reach > 1e-3f && car.settings.maxSteerAngle > 0) {
        const float alpha = std::atan2(local.x, local.z);
        const float wheel = std::atan(2 * car.wheelBase * std::sin(alpha) / reach) * kRadToDeg;
        steer = Clamp(wheel / car.settings.maxSteerAngle, -1.0f, 1.0f);
    }

    targetSpeed = std::min(
        {cruiseSpeed, SpeedForTurnsAhead(*c, lookAheadDistance), std::max(0.0f, speedCap_)});
    speedCap_ = std::numeric_limits<float>::infinity();
    const float gap = targetSpeed - speed;
    const float throttle = gap > 0 ? Clamp01(gap * speedGain) : 0.0f;
    const float brake = gap < 0 ? Clamp01(-gap * speedGain) : 0.0f;
    car.Drive(throttle, brake, steer);
}

void WaypointFollower::Describe(Fields<WaypointFollower>& f) {
    using W = WaypointFollower;
    f.Field("circuit", &W::circuit).Field("cruiseSpeed", &W::cruiseSpeed);
    f.Field("cornerSpeed", &W::cornerSpeed).Field("brakingDeceleration", &W::brakingDeceleration);
    f.Field("lookAheadDistance", &W::lookAheadDistance)
        .Field("lookAheadPerSpeed", &W::lookAheadPerSpeed);
    f.Field("speedGain", &W::speedGain).Field("laneOffset", &W::laneOffset);
    f.Field("progressDistance", &W::progressDistance);
    f.Field("targetSpeed", &W::targetSpeed);
}

}  // namespace korvel
