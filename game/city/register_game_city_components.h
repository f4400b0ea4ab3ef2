// Registers the components that set a driving game in a city raised at load (traffic routes
// on its circuits, items and checkpoints along its roads).
#pragma once

namespace korvel {
void RegisterGameCityComponents();
}  // namespace korvel
