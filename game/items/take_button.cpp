// The game controller's take-button path: the scene offers an item to the on-screen take
// button (SetPickItem), and the button picks it (PickItem) instead of the car touching it.
#include "game/controller/korvel_game.h"
#include "game/hud/game_ui_controller.h"
#include "game/items/pick_up_item.h"

namespace korvel {

void KorvelGame::SetPickItem(Ref<PickUpItem> newItem) {
    item = newItem;
    // Shown for a live item, hidden for an empty or destroyed one.
    GameUIController::Instance->buttonTake->SetActive(static_cast<bool>(item));
}

void KorvelGame::PickItem() { item->PickItem(); }

}  // namespace korvel
