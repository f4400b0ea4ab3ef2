/*
 * Polls the chosen control type and touches the scene only when something differs: the control
 * sets on the first frame and after a change, the car's tilt flag whenever it disagrees with the
 * choice.
 */
#include "game/hud/chosen_controls.h"

#include "game/controller/korvel_game.h"
#include "game/hud/game_settings.h"
#include "packages/vehicle/vehicle_controller.h"

namespace korvel {

void ChosenControls::EveryFrame() {
    // Without a settings object the simple set is used.
    const ControlsType type =
        GameSettings::Instance ? GameSettings::Instance->controlsType : ControlsType::Simple;
    // shownType_ starts as Simple, so without shown_ a first choice of Simple would leave the sets
    // as the scene had them.
    if (!shown_ || type != shownType_) {
        const struct {
            Ref<SceneObject>& set;
            ControlsType type;
        } sets[] = {{simpleControls, ControlsType::Simple},
                    {accelerometerControls, ControlsType::Accelerometer},
                    {wheelControls, ControlsType::Wheel}};
        for (const auto& s : sets)
            if (s.set) s.set->SetActive(s.type == type);
        shown_ = true;
        shownType_ = type;
    }
    // The car is chosen by Open, so its steering source is set once it is there.
    if (KorvelGame* game = KorvelGame::Instance.get(); game && game->carController) {
        const bool tilt = type == ControlsType::Accelerometer;
        if (game->carController->tiltSteering != tilt) game->carController->tiltSteering = tilt;
    }
}

void ChosenControls::Describe(Fields<ChosenControls>& f) {
    f.Field("simpleControls", &ChosenControls::simpleControls)
        .Field("accelerometerControls", &ChosenControls::accelerometerControls)
        .Field("wheelControls", &ChosenControls::wheelControls);
}

}  // namespace korvel
