// The game mode of a driving scene and how the chosen car is presented. Read by the game
// controller, the pick-up items and the steering wheel; scene files name the values.
#pragma once

#include "engine/scene/enum_names.h"

namespace korvel {

enum class GameType { None = 0, CollectedItem = 1, LimitedFuel = 2, Checkpoints = 3 };
enum class SpaceType { space2D = 0, space3D = 1, space2D_and_space3D = 2 };

KORVEL_ENUM_NAMES(GameType, "None", "CollectedItem", "LimitedFuel", "Checkpoints");
KORVEL_ENUM_NAMES(SpaceType, "space2D", "space3D", "space2D_and_space3D");

}  // namespace korvel
