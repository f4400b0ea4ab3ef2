// Registers the vehicle package's component types for scene files.
#pragma once

namespace korvel {
void RegisterVehicleComponents();
}
