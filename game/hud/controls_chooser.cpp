/*
 * Turns button presses into a value in the shared GameSettings; ChosenControls reads it each frame
 * and does the actual switching.
 */
#include "game/hud/controls_chooser.h"

#include "game/hud/game_settings.h"

namespace korvel {

void ControlsChooser::OpenControlsChooser() {
    controlsContainer->SetActive(true);
}

// Choosing a set does not close the panel, so this needs its own call.
void ControlsChooser::CloseControlsChooser() {
    controlsContainer->SetActive(false);
}

void ControlsChooser::SelectAcceleration() {
    // Needs a live GameSettings: unlike ChosenControls, the three Select methods have no fallback
    // when there is none.
    GameSettings::Instance->controlsType = ControlsType::Accelerometer;
}

void ControlsChooser::SelectSimpleControls() {
    GameSettings::Instance->controlsType = ControlsType::Simple;
}

void ControlsChooser::SelectWheel() {
    GameSettings::Instance->controlsType = ControlsType::Wheel;
}

void ControlsChooser::Describe(Fields<ControlsChooser>& f) {
    f.Field("controlsContainer", &ControlsChooser::controlsContainer);
    f.Operation("OpenControlsChooser", &ControlsChooser::OpenControlsChooser)
        .Operation("CloseControlsChooser", &ControlsChooser::CloseControlsChooser)
        .Operation("SelectAcceleration", &ControlsChooser::SelectAcceleration)
        .Operation("SelectSimpleControls", &ControlsChooser::SelectSimpleControls)
        .Operation("SelectWheel", &ControlsChooser::SelectWheel);
}

}  // namespace korvel
