#include "game/hud/game_settings.h"

#include "game/menu/player_options.h"

namespace korvel {

void GameSettings::OnCreate() {
    if (!dontDestroy) {
        // A scene-local settings object simply takes the slot.
        PublishInstance(Instance, *this);
    } else {
        // First one wins: a later copy destroys its own object, the first survives loads.
        ClaimSurvivingInstance(Instance, *this, true);
    }
    // The control set the player chose in the menu's settings (kept in the settings store).
    if (Instance.get() == this)
        controlsType = static_cast<ControlsType>(appliedPlayerOptions().controls);
    selectedCar = 0;
}

void GameSettings::Describe(Fields<GameSettings>& f) {
    f.Field("dontDestroy", &GameSettings::dontDestroy)
        .Field("controlsType", &GameSettings::controlsType)
        .Field("totalDistancePrefName", &GameSettings::totalDistancePrefName)
        .Field("currentDistancePrefName", &GameSettings::currentDistancePrefName)
        .Field("selectedCar", &GameSettings::selectedCar);
    f.Operation("ReloadNormalBanner", &GameSettings::ReloadNormalBanner)
        .Operation("ShowInterstitialBanner", &GameSettings::ShowInterstitialBanner)
        .Operation("SaveToLeaderBoard", &GameSettings::SaveToLeaderBoard);
}

}  // namespace korvel
