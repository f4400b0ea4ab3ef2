// The game controller's rules of the single modes: distance and fuel (LimitedFuel),
// checkpoints and the arrow (Checkpoints), and the pick-up count and the take button's path
// (CollectedItem): the scene offers an item to the on-screen take button (SetPickItem), and the
// button picks it (PickItem) instead of the car touching it.
#include <cmath>
#include <cstdio>
#include <limits>

#include "game/controller/korvel_game.h"
#include "game/hud/game_ui_controller.h"
#include "game/items/pick_up_item.h"
#include "packages/vehicle/vehicle_controller.h"

namespace korvel {

namespace {

// The numeric pattern "0 m": the value to the nearest whole number (halves away from zero),
// a space and the letter m. Printed from the float so no value is out of range.
std::string MetresText(float metres) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f m", static_cast<double>(std::round(metres)));
    return buffer;
}

}  // namespace

void KorvelGame::UpdateDistance() {
    distance = std::fabs(carController->currentSpeed() * Time::frameTime());  // reversing counts
    currentDistance += distance;
    GameUI->UpdateDistanceLabel(TruncateToInt(currentDistance));
}

void KorvelGame::UpdateFuelValue() {
    if (fuelValue > 1) {
        fuelValue = 1;  // a jerrycan's excess is lost; no fuel used, gauge unchanged
    } else if (fuelValue >= 0) {
        fuelValue += distance * factorFuelDecrease * -0.01f;
        float h = helpFactorFuelSlider;
        fuelSlider->SetValue(h + fuelValue * (1 - 2 * h));
    } else {
        DecraseFuelCount();
    }
}

void KorvelGame::DecraseFuelCount() {
    if (countFuel < 1) {
        GameOver();
        return;
    }
    // The tank is refilled before its icon is switched off, so a scene with too few icons
    // reports that once per refill and the game goes on.
    fuelValue = 1;
    countFuel -= 1;
    fuelCountUI[countFuel]->sprite = fuel_Off;
}

void KorvelGame::IncraseFuelValue() {
    fuelValue += jerrycanValue + Random::Range(-jerrycanValueRandom, jerrycanValueRandom);
}

void KorvelGame::IncraseFuelCount() {
    if (countFuel > 2) return;  // at most 3 spare tanks
    fuelCountUI[countFuel]->sprite = fuel_On;
    countFuel += 1;
}

void KorvelGame::IncraseCountPickUpItems() {
    if (countPickUpItems < std::numeric_limits<int>::max()) countPickUpItems += 1;
}

void KorvelGame::SetPickItem(Ref<PickUpItem> newItem) {
    item = newItem;
    // Shown for a live item, hidden for an empty or destroyed one.
    GameUIController::Instance->buttonTake->SetActive(static_cast<bool>(item));
}

void KorvelGame::PickItem() {
    item->PickItem();
}

void KorvelGame::MeasureCheckpointDistance() {
    distanceToNextChepoint =
        Distance(DrivenObject().placement().position(), nextCheckpoint->placement().position());
    UpdateTime();
    distanceLabel->text = MetresText(distanceToNextChepoint);
}

void KorvelGame::NextCheckpoint(Ref<SceneObject> currentCheckpoint) {
    // Out of order, passed again, or gone: ignored.
    if (!currentCheckpoint || currentCheckpoint.get() != nextCheckpoint.get()) return;
    int last = checkpoints.Count() - 1;
    if (nextCheckpointIndex < last) {
        nextCheckpointIndex += 1;
        nextCheckpoint = checkpoints[nextCheckpointIndex];
        currentCheckpoint->SetActive(false);
        nextCheckpoint->SetActive(true);
        coutCheckPoints += 1;
    } else if (nextCheckpointIndex == last && isStart) {
        // The last checkpoint stays active and is not counted. Passed again once the game is
        // over, it must not save the record and pay the reward a second time.
        GameOver();
    }
}

void KorvelGame::TurnArrow() {
    Placement& arrow = ArrowPointer->placement();
    arrow.LookAt(nextCheckpoint->placement().position(), Vector3::Up());
    // Only the yaw is kept: the arrow never tilts.
    arrow.SetLocalEulerAngles({0, arrow.localEulerAngles().y, 0});
}

}  // namespace korvel
