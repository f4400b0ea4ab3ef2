// Shows the in-game control set the player chose under Settings (GameSettings' controlsType):
// the on-screen arrows, the tilt hint or the steering wheel, and lets the driven car steer by
// tilt only in the tilt set. Checked every frame, so a change takes effect at once.
#pragma once

#include "engine/component_api.h"
#include "game/hud/controls_type.h"

namespace korvel {

class ChosenControls : public Component {
  public:
    Ref<SceneObject> simpleControls;         // the arrows
    Ref<SceneObject> accelerometerControls;  // tilt
    Ref<SceneObject> wheelControls;          // the steering wheel

    void EveryFrame() override;

    static void Describe(Fields<ChosenControls>& f);

  private:
    bool shown_ = false;
    ControlsType shownType_ = ControlsType::Simple;
};

}  // namespace korvel
