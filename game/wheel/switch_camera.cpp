/*
 * Passes a tap on to the game controller and then matches the button's picture to the resulting
 * view.
 */
#include "game/wheel/switch_camera.h"

#include "game/controller/korvel_game.h"

namespace korvel {

void SwitchCamera::BeforeFirstFrame() {
    buttonSprite = object().GetComponent<SpriteWidget>();
}

void SwitchCamera::OnTap() {
    KorvelGame::Instance->ChengeCameraState();
    // Read after the switch, so it reflects the new view.
    buttonSprite->sprite = KorvelGame::Instance->cameraIsInside ? inside : outside;
}

void SwitchCamera::Describe(Fields<SwitchCamera>& f) {
    f.Field("outside", &SwitchCamera::outside).Field("inside", &SwitchCamera::inside);
}

}  // namespace korvel
