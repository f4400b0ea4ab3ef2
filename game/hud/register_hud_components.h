// Registers the component types of the driving game's display and controls, pick-up items,
// steering wheel and camera button, so scene files can name them.
#pragma once

namespace korvel {

void RegisterHudComponents();

}  // namespace korvel
