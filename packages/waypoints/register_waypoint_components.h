// Registers the waypoint package's component types for scene files.
#pragma once

namespace korvel {
void RegisterWaypointComponents();
}
