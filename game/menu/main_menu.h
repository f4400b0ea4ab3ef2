// The game's main menu, drawn in the GUI pass: the title, one button per level (the three
// driving modes with their records, the station, the designer), the leaderboard and
// achievements buttons, a settings panel whose values persist and apply at once, the controls
// for keyboard, gamepad and touch, and quit. A level button taps its object, whose level
// loader loads the scene behind the loading overlay.
#pragma once

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/component_api.h"
#include "game/controller/game_types.h"
#include "game/menu/player_options.h"

namespace korvel {

class MainMenu : public Component {
  public:
    std::string title = "KORVEL";
    std::string subtitle = "Drive the living city";
    // One entry per level: the object tapped when it is chosen, its name on the button, and the
    // mode whose record is shown beside it (None: the caption is shown instead).
    List<Ref<SceneObject>> levelButtons;
    List<std::string> levelTitles;
    List<GameType> levelModes;
    List<std::string> levelCaptions;
    Ref<SceneObject> leaderboardButton;
    Ref<SceneObject> achievementsButton;
    Ref<AudioSource> clickSource;  // plays clickSound on every button
    Ref<AudioClip> clickSound;

    enum class Panel { None = 0, Settings = 1, Controls = 2 };
    Panel panel = Panel::None;

    void OnCreate() override;
    void GuiPass() override;

    // The line beside a driving mode's button: its stored record in the mode's format.
    static std::string RecordLine(GameType mode);

    static void Describe(Fields<MainMenu>& f);

  private:
    void DrawLevels(float x, float y);
    void DrawSettings(float x, float y);
    void DrawControls(float x, float y);
    void Click();

    PlayerOptions options_;
};
KORVEL_ENUM_NAMES(MainMenu::Panel, "None", "Settings", "Controls");

// Taps an object from code as a widget tap does: OnTap of its active components.
void TapObject(SceneObject& object);

}  // namespace korvel
