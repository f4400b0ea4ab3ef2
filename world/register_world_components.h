// Registers the driving world's component types for scene files (the traffic switch is
// registered with the game controller's).
#pragma once

namespace korvel {
void RegisterWorldComponents();
}
