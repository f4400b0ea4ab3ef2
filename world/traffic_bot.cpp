#include "world/traffic_bot.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/physics_queries.h"
#include "packages/vehicle/vehicle_controller.h"
#include "packages/waypoints/waypoint_follower.h"
#include "world/car_respawn.h"
#include "world/car_tags.h"

namespace korvel {

namespace {

std::vector<Ref<TrafficBot>>& Registry() {
    static std::vector<Ref<TrafficBot>> bots;
    return bots;
}

float HorizontalDistance(Vector3 a, Vector3 b) {
    a.y = b.y = 0;
    return Distance(a, b);
}

// A car counts as in its lane when it is within this many metres of the lane's line.
constexpr float kInLane = 2.5f;
// Lanes whose offsets differ by this much or more are different lanes.
constexpr float kLaneWidth = 1.5f;
// Hits on trigger volumes are looked through; this many at most.
constexpr int kRayTries = 4;

}  // namespace

const std::vector<Ref<TrafficBot>>& TrafficBot::Live() {
    return Registry();
}

void TrafficBot::OnEnabled() {
    // Bots of an engine that went away never said goodbye: drop them here.
    std::erase_if(Registry(), [](const Ref<TrafficBot>& b) { return !b; });
    Registry().push_back(this);
}

void TrafficBot::OnDisabled() {
    auto& bots = Registry();
    std::erase_if(bots, [this](const Ref<TrafficBot>& b) { return !b || b.get() == this; });
}

bool TrafficBot::FindCarAhead(const WaypointFollower& follower, const VehicleController& car,
                              float& gap, float& speedAhead) const {
    bool found = false;
    gap = lookAhead;
    // Bots ahead on the same circuit and lane, by their places on the route: this sees round
    // corners, where a ray would not.
    const WaypointCircuit* circuit = follower.circuit.get();
    const float length = circuit->Length();
    for (const Ref<TrafficBot>& ref : Registry()) {
        const TrafficBot* other = ref.get();
        if (!other || other == this) continue;
        const auto* f = other->object().GetComponent<WaypointFollower>();
        const auto* c = other->object().GetComponent<VehicleController>();
        if (!f || !c || f->circuit.get() != circuit) continue;
        if (std::fabs(f->laneOffset - follower.laneOffset) >= kLaneWidth) continue;
        const float ahead =
            std::fmod(f->routeDistance() - follower.routeDistance() + length, length);
        const float free = ahead - carLength;
        if (!(ahead > 0) || free >= gap) continue;
        Vector3 spot, heading;
        if (!RouteSpot(*f, spot, heading) ||
            HorizontalDistance(other->placement().position(), spot) > kInLane)
            continue;
        gap = std::max(0.0f, free);
        speedAhead = c->currentSpeed();
        found = true;
    }
    // Any other car straight ahead (the player's, bots of other routes).
    const Placement& p = placement();
    Vector3 forward = p.forward();
    forward.y = 0;
    forward = forward.Normalized();
    Vector3 from = p.position() + forward * (carLength * 0.5f + 0.2f) + Vector3{0, 0.6f, 0};
    float travelled = 0;
    for (int i = 0; i < kRayTries && forward != Vector3::Zero(); ++i) {
        const auto hit = Physics::Raycast(from, forward, gap - travelled);
        if (!hit) break;
        if (hit->collider->isTrigger) {
            travelled += hit->distance + 0.01f;
            from = hit->point + forward * 0.01f;
            continue;
        }
        const VehicleController* other = CarOfBody(*hit->collider);
        if (other && other != &car) {
            gap = travelled + hit->distance;
            speedAhead = other->currentSpeed() * Dot(other->placement().forward(), forward);
            found = true;
        }
        break;
    }
    return found;
}

void TrafficBot::PhysicsStep() {
    auto* follower = object().GetComponent<WaypointFollower>();
    auto* car = object().GetComponent<VehicleController>();
    if (!follower || !car || !follower->circuit || !(follower->circuit->Length() > 0)) return;

    float gap = 0, speedAhead = 0;
    const bool blocked = FindCarAhead(*follower, *car, gap, speedAhead);
    carAhead = blocked ? gap : -1;
    allowedSpeed = -1;
    if (blocked) {
        // The fastest speed from which the bot still stops stopGap short of where the car
        // ahead would stop braking as hard: v² = v_ahead² + 2·a·(gap − stopGap).
        const float decel = std::max(0.1f, follower->brakingDeceleration);
        const float ahead = std::max(0.0f, speedAhead);
        allowedSpeed = std::sqrt(std::max(0.0f, ahead * ahead + 2 * decel * (gap - stopGap)));
        if (gap <= stopGap) allowedSpeed = 0;
        follower->LimitSpeed(allowedSpeed);
    }
    WatchForReset(*follower, *car, blocked);
}

void TrafficBot::WatchForReset(const WaypointFollower& follower, const VehicleController& car,
                               bool blocked) {
    const float dt = Time::frameTime();
    Vector3 spot, heading;
    RouteSpot(follower, spot, heading);
    const bool offRoute = HorizontalDistance(placement().position(), spot) > maxDistanceFromRoute;
    const bool overturned = Angle(placement().up(), Vector3::Up()) > maxTilt;
    const bool stuck = !blocked && std::fabs(car.currentSpeed()) < 0.5f && follower.targetSpeed > 2;
    offRouteTime_ = offRoute ? offRouteTime_ + dt : 0;
    overturnedTime_ = overturned ? overturnedTime_ + dt : 0;
    stuckTime_ = stuck ? stuckTime_ + dt : 0;
    if (offRouteTime_ >= resetDelay || overturnedTime_ >= resetDelay ||
        stuckTime_ >= stuckResetTime)
        ResetOntoRoute();
}

bool TrafficBot::ResetOntoRoute() {
    auto* car = object().GetComponent<VehicleController>();
    if (!car || !RespawnOnRoute(*car)) return false;
    offRouteTime_ = overturnedTime_ = stuckTime_ = 0;
    ++resets;
    return true;
}

void TrafficBot::Describe(Fields<TrafficBot>& f) {
    using B = TrafficBot;
    f.Field("lookAhead", &B::lookAhead).Field("stopGap", &B::stopGap);
    f.Field("carLength", &B::carLength).Field("maxDistanceFromRoute", &B::maxDistanceFromRoute);
    f.Field("maxTilt", &B::maxTilt).Field("resetDelay", &B::resetDelay);
    f.Field("stuckResetTime", &B::stuckResetTime).Field("carAhead", &B::carAhead);
    f.Field("allowedSpeed", &B::allowedSpeed).Field("resets", &B::resets);
}

}  // namespace korvel
