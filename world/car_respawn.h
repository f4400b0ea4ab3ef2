// Putting a car back into the world after it left it (fell off the ground, left its route or
// turned over): placed on the ground at a spot, facing a heading, then reset by the vehicle
// package (levelled, lifted a little, stopped). Bots go back onto their route, in their lane.
// Used by the bots, the scene-wide floor and the respawn zones.
#pragma once

#include <optional>

#include "engine/math/vector3.h"

namespace korvel {

class VehicleController;
class WaypointFollower;

// The height of the first solid surface below `point` (looking from `above` metres over it),
// seen through trigger volumes and cars; none when nothing is below.
std::optional<float> GroundHeightBelow(Vector3 point, float above = 50);

// Puts the car on the ground under `spot` (or at the spot's height when there is none below),
// facing `heading` on the horizontal plane, and resets it.
void RespawnCar(VehicleController& car, Vector3 spot, Vector3 heading);

// The spot in the follower's lane at its place on its circuit, and the route's direction
// there; false when the follower has no circuit with a length.
bool RouteSpot(const WaypointFollower& follower, Vector3& spot, Vector3& heading);

// Puts a bot back in its lane at its place on its route and lets the follower find its place
// afresh; false (and nothing done) when the car has no follower with a usable circuit.
bool RespawnOnRoute(VehicleController& car);

}  // namespace korvel
