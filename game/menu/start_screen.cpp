/*
 * Counts real time and leaves for the next scene when the delay is over, on Space, Return or the
 * left mouse button, or on a tap. All of these meet in Continue, which acts once.
 */
#include "game/menu/start_screen.h"

#include <algorithm>

#include "engine/gui/gui.h"

namespace korvel {

void StartScreen::EveryFrame() {
    shown_ += Time::unscaledFrameTime();
    const bool anyKey = Input::GetKeyDown(Key::Space) || Input::GetKeyDown(Key::Return) ||
                        Input::GetMouseButtonDown(0);
    if (shown_ >= delay || anyKey) Continue();
}

void StartScreen::Continue() {
    if (leaving_) return;
    // Set before the load because EveryFrame keeps calling Continue once the delay has passed. A
    // failed load is therefore logged once and not tried again.
    leaving_ = true;
    if (!Engine::Current().LoadScene(nextScene))
        Log::Error("StartScreen: no scene \"" + nextScene + "\" in the scene list");
}

void StartScreen::GuiPass() {
    Gui& gui = CurrentGui();
    const Vector2 screen = gui.ScreenSize();
    // Fades in over the first half second.
    const float alpha = std::clamp(shown_ / 0.5f, 0.0f, 1.0f);
    GuiStyle big;
    big.fontSize = 96;
    big.color = Color(1.0f, 0.78f, 0.2f, alpha);
    big.alignment = TextAlign::MiddleCenter;
    big.wordWrap = false;
    gui.Label(Rect(0, screen.y / 2 - 110, screen.x, 120), title, big);
    GuiStyle small = big;
    small.fontSize = 24;
    small.color = Color(0.85f, 0.88f, 0.95f, alpha);
    gui.Label(Rect(0, screen.y / 2 + 10, screen.x, 40), line, small);
}

void StartScreen::Describe(Fields<StartScreen>& f) {
    f.Field("nextScene", &StartScreen::nextScene).Field("delay", &StartScreen::delay);
    f.Field("title", &StartScreen::title).Field("line", &StartScreen::line);
    f.Operation("Continue", &StartScreen::Continue);
}

}  // namespace korvel
