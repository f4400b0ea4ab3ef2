// The on-screen control sets a player can choose between, remembered by GameSettings.
#pragma once

#include "engine/scene/enum_names.h"

namespace korvel {

enum class ControlsType {
    Simple = 0,         // on-screen buttons
    Accelerometer = 1,  // tilting the device
    Wheel = 2,          // an on-screen steering wheel turned by dragging it
};
KORVEL_ENUM_NAMES(ControlsType, "Simple", "Accelerometer", "Wheel");

}  // namespace korvel
