// The title card the game opens on: the name and a line under it, then the menu after
// `delay` seconds of real time (a tap or any key goes at once).
#pragma once

#include <string>

#include "engine/component_api.h"

namespace korvel {

class StartScreen : public Component {
  public:
    std::string nextScene = "menu";
    float delay = 2.5f;  // seconds, unscaled
    std::string title = "KORVEL";
    std::string line = "A driving game in a living city";

    void EveryFrame() override;
    void GuiPass() override;
    void OnTap() override { Continue(); }
    void Continue();

    static void Describe(Fields<StartScreen>& f);

  private:
    float shown_ = 0;
    bool leaving_ = false;
};

}  // namespace korvel
