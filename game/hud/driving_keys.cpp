#include "game/hud/driving_keys.h"

#include "game/controller/korvel_game.h"

namespace korvel {

void DrivingKeys::EveryFrame() {
    KorvelGame* game = KorvelGame::Instance.get();
    if (!game || !game->isStart || Time::timeScale() == 0) return;  // not while paused
    if (Input::GetKeyDown(Key::C)) game->ChengeCameraState();
    // Reset only once the countdown has shown the reset button, as a tap on it would.
    if (Input::GetKeyDown(Key::R) && game->resetButton && game->resetButton->activeInHierarchy())
        game->ResetCar();
}

}  // namespace korvel
