// Registers the subway station's component types (train cycle, doors, interactables and the
// builders of the station scene) for scene files.
#pragma once

namespace korvel {

void RegisterStationComponents();

}  // namespace korvel
