/*
 * Switches between running and paused by setting the engine's time scale to 0 and later putting
 * the earlier value back. EveryFrame handles Escape, while GuiPass draws the panel and its buttons
 * only while `paused` is set. Each way out of the pause goes through Resume, which restores the
 * scale.
 */
#include "game/menu/pause_menu.h"

#include "engine/gui/gui.h"
#include "engine/gui/gui_palette.h"
#include "game/controller/korvel_game.h"

namespace korvel {

namespace {
// A driving game pauses only while it is played; a scene without one (the station) always.
bool MayPause() {
    return !KorvelGame::Instance || KorvelGame::Instance->isStart;
}
}  // namespace

void PauseMenu::EveryFrame() {
    // The time scale is 0 while paused, so this runs on frames, not on game time.
    const bool pressed = Input::GetKeyDown(Key::Escape);
    if (!pressed) return;
    if (paused)
        Resume();
    else if (MayPause())
        Pause();
}

// The MayPause test belongs to the Escape key alone; a direct call pauses in any state.
void PauseMenu::Pause() {
    // A second call would save the 0 set by the first, and Resume would then leave the game
    // standing still.
    if (paused) return;
    timeScaleBefore_ = Time::timeScale();
    Time::SetTimeScale(0);
    paused = true;
}

void PauseMenu::Resume() {
    if (!paused) return;
    Time::SetTimeScale(timeScaleBefore_);
    paused = false;
}

void PauseMenu::Restart() {
    // The scale is restored before the scene is replaced, so the zero set by Pause is not carried
    // along.
    Resume();
    Engine::Current().ReloadScene();
}

void PauseMenu::BackToMenu() {
    Resume();
    Engine::Current().LoadScene(menuScene);
}

void PauseMenu::GuiPass() {
    if (!paused) return;
    Gui& gui = CurrentGui();
    const Vector2 screen = gui.ScreenSize();
    gui.FillRect(Rect(0, 0, screen.x, screen.y), Palette::kDim);
    const float x = screen.x / 2 - 160, y = screen.y / 2 - 150;
    gui.FillRect(Rect(x, y, 320, 300), Palette::kModal);
    gui.Label(Rect(x, y + 16, 320, 56), "Paused",
              Palette::TextLine(40, Palette::kGold, TextAlign::MiddleCenter));
    if (gui.Button(Rect(x + 40, y + 96, 240, 48), "Resume")) Resume();
    if (gui.Button(Rect(x + 40, y + 156, 240, 48), "Restart")) Restart();
    if (gui.Button(Rect(x + 40, y + 216, 240, 48), "Menu")) BackToMenu();
}

void PauseMenu::Describe(Fields<PauseMenu>& f) {
    f.Field("menuScene", &PauseMenu::menuScene).Field("paused", &PauseMenu::paused);
    f.Operation("Pause", &PauseMenu::Pause).Operation("Resume", &PauseMenu::Resume);
    f.Operation("Restart", &PauseMenu::Restart).Operation("BackToMenu", &PauseMenu::BackToMenu);
}

}  // namespace korvel
