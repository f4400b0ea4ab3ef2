// A controls-choice panel: opens and closes itself and records the player's choice of control
// set in GameSettings (in memory only).
#pragma once

#include "engine/component_api.h"

namespace korvel {

class ControlsChooser : public Component {
  public:
    Ref<SceneObject> controlsContainer;

    void OpenControlsChooser();
    void CloseControlsChooser();
    void SelectAcceleration();
    void SelectSimpleControls();
    void SelectWheel();

    static void Describe(Fields<ControlsChooser>& f);
};

}  // namespace korvel
