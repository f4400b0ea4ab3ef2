// How far a point is from a traffic circuit, measured on the horizontal plane to the circuit's
// nearest point: how the city setup picks the circuits close to the player's start.
#pragma once

#include <cmath>

#include "packages/waypoints/waypoint_circuit.h"

namespace korvel {

inline float HorizontalDistanceTo(const WaypointCircuit& circuit, Vector3 at) {
    const Vector3 p = circuit.GetRoutePosition(circuit.NearestDistance(at));
    return std::hypot(p.x - at.x, p.z - at.z);
}

}  // namespace korvel
