// Registers the shared services' component types for scene files: the sound player, the
// loading overlay, the level and URL buttons and the frozen-time particles.
#pragma once

namespace korvel {

void RegisterServicesComponents();

}  // namespace korvel
