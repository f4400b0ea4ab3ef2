/*
 * Turns values pushed in by its callers into label text and a needle angle, and switches control
 * objects on request. The only driving state it keeps is the needle's rotation, which OnCreate
 * initialises and UpdateSpeedometer rewrites. OnCreate also publishes the instance through which
 * items and the game controller reach the take button.
 */
#include "game/hud/game_ui_controller.h"

#include <string>

namespace korvel {

void GameUIController::OnCreate() {
    PublishInstance(Instance, *this);
    // Sets only the stored rotation; the sprite itself is first turned by UpdateSpeedometer.
    speedometerRotation = {0, 0, speedometerAngles.x};
}

// The speed decides between R, P and a number, and the gear matters only for the number. With
// nStep 0.5, -2 m/s shows R, 0.2 m/s shows P, and 3 m/s in gear 0 shows 1.
void GameUIController::UpdateGearLabel(int gearValue, float speedValue) {
    const float n = nStep;
    std::string text;
    if (speedValue < -n) {
        text = "R";
    } else if (-n < speedValue && speedValue < n) {
        text = "P";
    } else {
        // At or above n, or exactly -n. Widened so the largest gear cannot overflow.
        text = std::to_string(static_cast<long long>(gearValue) + 1);
    }
    gearLabel->text = text;
}

// Writes the bare number without a unit.
void GameUIController::UpdateDistanceLabel(int value) {
    distanceLabel->text = std::to_string(value);
}

void GameUIController::UpdateSpeedometer(float value) {
    // 4.5 degrees per metre per second, falling from the standstill angle x towards y.
    float a = speedometerAngles.x + value * -4.5f;
    if (a < speedometerAngles.y) {
        a = speedometerAngles.y;
    } else if (a > speedometerAngles.x) {
        a = speedometerAngles.x;
    }
    speedometerRotation.z = a;
    // Assigns all three angles, so an x or y tilt given to the sprite in the scene is replaced by
    // 0.
    speedometerSprite->placement().SetLocalEulerAngles(speedometerRotation);
}

void GameUIController::OpenControlsChooser() {
    controlsContainer->SetActive(true);
}

void GameUIController::CloseControlsChooser() {
    controlsContainer->SetActive(false);
}

// Unlike the method of the same name in ControlsChooser, this switches the objects directly and
// leaves GameSettings unchanged.
void GameUIController::SelectAcceleration() {
    simpleControls->SetActive(false);
    accelerometerControls->SetActive(true);
}

void GameUIController::SelectSimpleControls() {
    simpleControls->SetActive(true);
    accelerometerControls->SetActive(false);
}

// PickUpItem calls this with false after a pick-up, while KorvelGame::SetPickItem switches
// buttonTake directly. A change to how the button is shown must cover both paths.
void GameUIController::ButtonTakeSetActive(bool _active) {
    buttonTake->SetActive(_active);
}

void GameUIController::Describe(Fields<GameUIController>& f) {
    f.Field("controlsContainer", &GameUIController::controlsContainer)
        .Field("accelerometerControls", &GameUIController::accelerometerControls)
        .Field("simpleControls", &GameUIController::simpleControls)
        .Field("gearLabel", &GameUIController::gearLabel)
        .Field("distanceLabel", &GameUIController::distanceLabel)
        .Field("speedometerSprite", &GameUIController::speedometerSprite)
        .Field("speedometerAngles", &GameUIController::speedometerAngles)
        .Field("nStep", &GameUIController::nStep)
        .Field("buttonTake", &GameUIController::buttonTake)
        .Field("buttonClear", &GameUIController::buttonClear);
    // UpdateGearLabel is not offered as an operation, so it is called from code.
    f.Operation("UpdateDistanceLabel", &GameUIController::UpdateDistanceLabel)
        .Operation("UpdateSpeedometer", &GameUIController::UpdateSpeedometer)
        .Operation("OpenControlsChooser", &GameUIController::OpenControlsChooser)
        .Operation("CloseControlsChooser", &GameUIController::CloseControlsChooser)
        .Operation("SelectAcceleration", &GameUIController::SelectAcceleration)
        .Operation("SelectSimpleControls", &GameUIController::SelectSimpleControls)
        .Operation("ButtonTakeSetActive", &GameUIController::ButtonTakeSetActive);
}

}  // namespace korvel
