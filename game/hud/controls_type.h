// The two on-screen control sets a player can choose between, remembered by GameSettings.
#pragma once

#include "engine/scene/enum_names.h"

namespace korvel {

enum class ControlsType {
    Simple = 0,         // on-screen buttons
    Accelerometer = 1,  // tilting the device
};
KORVEL_ENUM_NAMES(ControlsType, "Simple", "Accelerometer");

}  // namespace korvel
