/*
 * Finds a spot and a heading for a car, sets it on the ground there and resets it. RespawnOnRoute
 * takes both from RouteSpot and hands them to RespawnCar, which asks GroundHeightBelow for the
 * height.
 */
#include "world/car_respawn.h"

#include "engine/component_api.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_queries.h"
#include "packages/vehicle/vehicle_controller.h"
#include "packages/waypoints/waypoint_follower.h"
#include "world/car_tags.h"

namespace korvel {

std::optional<float> GroundHeightBelow(Vector3 point, float above) {
    Vector3 from = point + Vector3{0, above, 0};
    // A handful of zones or cars stacked above the ground is plenty.
    for (int i = 0; i < 8; ++i) {
        const auto hit = Physics::Raycast(from, Vector3::Down());
        if (!hit) return std::nullopt;
        if (!hit->collider->isTrigger && !CarOfBody(*hit->collider)) return hit->point.y;
        // Starting again 1 cm under the hit takes the ray past the surface it just met.
        from = hit->point + Vector3{0, -0.01f, 0};
    }
    return std::nullopt;
}

void RespawnCar(VehicleController& car, Vector3 spot, Vector3 heading) {
    auto flat = [](Vector3 v) { return Vector3{v.x, 0, v.z}.Normalized(); };
    heading = flat(heading);
    // A vertical heading flattens to zero, so the car's own forward stands in for it.
    if (heading == Vector3::Zero()) heading = flat(car.placement().forward());
    const Quaternion facing =
        heading == Vector3::Zero() ? Quaternion::Identity() : Quaternion::LookRotation(heading);
    // The car's origin rests about a wheel and a spring above the road.
    const float ride = car.wheel.radius + car.wheel.suspensionRestLength;
    // Ground at 2 m, a 0.3 m wheel and a 0.2 m spring put the origin at 2.5 m.
    if (const auto ground = GroundHeightBelow(spot)) spot.y = *ground + ride;
    car.placement().SetPositionAndRotation(spot, facing);
    car.ResetVehicle();
}

bool RouteSpot(const WaypointFollower& follower, Vector3& spot, Vector3& heading) {
    const WaypointCircuit* c = follower.circuit.get();
    // Written as a negated test so that a NaN length is refused too.
    if (!c || !(c->Length() > 0)) return false;
    const float at = follower.routeDistance();
    heading = c->GetRouteDirection(at);
    // The direction turned a quarter gives the side: a route along (0, 0, 1) yields (1, 0, 0), so
    // a laneOffset of 2 shifts the spot 2 along +x.
    spot = c->GetRoutePosition(at) +
           Vector3{heading.z, 0, -heading.x}.Normalized() * follower.laneOffset;
    return true;
}

bool RespawnOnRoute(VehicleController& car) {
    auto* follower = car.object().GetComponent<WaypointFollower>();
    Vector3 spot, heading;
    if (!follower || !RouteSpot(*follower, spot, heading)) return false;
    RespawnCar(car, spot, heading);
    // Follows the move, so the follower looks for its place with the car already there.
    follower->SetCircuit(follower->circuit.get());
    return true;
}

}  // namespace korvel
