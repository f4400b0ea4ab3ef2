// Keyboard (and gamepad, through the keys its buttons stand for) shortcuts of the on-screen
// buttons while a game runs: C switches the camera, R resets the car.
#pragma once

#include "engine/component_api.h"

namespace korvel {

class DrivingKeys : public Component {
  public:
    void EveryFrame() override;
    static void Describe(Fields<DrivingKeys>&) {}
};

}  // namespace korvel
