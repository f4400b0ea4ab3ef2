/*
 * Ties both waypoint components to fixed string names, so renaming a class need not change its
 * registered name.
 */
#include "packages/waypoints/register_waypoint_components.h"

#include "packages/waypoints/waypoint_circuit.h"
#include "packages/waypoints/waypoint_follower.h"

namespace korvel {

void RegisterWaypointComponents() {
    ComponentTypes::Register<WaypointCircuit>("WaypointCircuit");
    ComponentTypes::Register<WaypointFollower>("WaypointFollower");
}

}  // namespace korvel
