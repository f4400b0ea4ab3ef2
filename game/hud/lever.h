// A component with no behaviour; scenes place it on lever widgets as a marker.
#pragma once

#include "engine/scene/component.h"

namespace korvel {

class Lever : public Component {};

}  // namespace korvel
