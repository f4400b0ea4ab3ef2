// A settings object that lives across scene loads: the first one to arrive stays and later
// copies destroy themselves. It carries the player's control choice for the life of the process.
#pragma once

#include <string>

#include "engine/component_api.h"
#include "game/hud/controls_type.h"

namespace korvel {

class GameSettings : public Component {
  public:
    static inline Ref<GameSettings> Instance;

    bool dontDestroy = true;  // survive scene loads; only the first one lives
    ControlsType controlsType = ControlsType::Simple;
    std::string totalDistancePrefName = "TotalDistance";
    std::string currentDistancePrefName = "CurrentDistance";
    int selectedCar = 0;

    void OnCreate() override;

    // Offered to widgets; they have no effect.
    void ReloadNormalBanner() {}
    void ShowInterstitialBanner() {}
    void SaveToLeaderBoard() {}

    static void Describe(Fields<GameSettings>& f);
};

}  // namespace korvel
