// Registers the shared services' component types (the sound player) for scene files.
#pragma once

namespace korvel {

void RegisterServicesComponents();

}  // namespace korvel
