/*
 * Draws the station's prompts through the current GUI and hands out the interaction key once per
 * frame. The font is loaded at 35, the size the centred prompt draws with.
 */
#include "station/station_prompt.h"

#include <algorithm>
#include <string>

#include "engine/gui/gui.h"

namespace korvel {

void DrawCentredPrompt(std::string_view text, const Ref<Font>& font) {
    GuiStyle style;
    if (font) style.font = font->name();
    style.fontSize = 35;
    style.color = Color::White();
    style.wordWrap = false;  // one line, running on past the rectangle when longer
    // At 1920 x 1080 the left edge is 960 - 50 = 910 and the top 540 - 22.5 = 517.5.
    Rect rect(static_cast<float>(Screen::width() / 2) - 50,
              static_cast<float>(Screen::height() / 2) - 22.5f, 200, 45);
    DrawUnclippedLabel(rect, text, style);
}

void LoadPromptFont(const Ref<Font>& font) {
    if (Gui* gui = CurrentGuiOrNull(); gui && font)
        gui->LoadFont(font->name(), font->file.string(), 35);
}

void DrawUnclippedLabel(Rect rect, std::string_view text, const GuiStyle& style) {
    Gui& gui = CurrentGui();
    // A text 320 wide widens a 200 rectangle to 320.
    rect.width = std::max(rect.width, gui.TextSize(text, style, 0).x);
    gui.Label(rect, text, style);
}

bool InteractPress::Take() {
    if (!Input::GetKeyDown(Key::E) || frame_ == Time::frameCount()) return false;
    frame_ = Time::frameCount();
    return true;
}

}  // namespace korvel
