// Escape (or a gamepad's Start) pauses a running game: time stands still and a panel offers
// "Resume", "Restart" and "Menu". Escape again resumes. In a driving scene only while the game
// is being played (the selection and end screens have their own buttons); in a scene without a
// game, such as the station, at any time.
#pragma once

#include <string>

#include "engine/component_api.h"

namespace korvel {

class PauseMenu : public Component {
  public:
    std::string menuScene = "menu";  // where "Menu" goes
    bool paused = false;

    void EveryFrame() override;
    void GuiPass() override;

    void Pause();
    void Resume();
    void Restart();
    void BackToMenu();

    static void Describe(Fields<PauseMenu>& f);

  private:
    float timeScaleBefore_ = 1;
};

}  // namespace korvel
