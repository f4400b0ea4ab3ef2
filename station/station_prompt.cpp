#include "station/station_prompt.h"

#include <string>

#include "engine/gui/gui.h"

namespace korvel {

void DrawCentredPrompt(std::string_view text, const Ref<Font>& font) {
    Gui& gui = CurrentGui();
    GuiStyle style;
    if (font) style.font = font->name();
    style.fontSize = 35;
    style.color = Color::White();
    const Rect rect(static_cast<float>(Screen::width() / 2) - 50,
                    static_cast<float>(Screen::height() / 2) - 22.5f, 200, 45);
    gui.Label(rect, text, style);
}

bool InteractPress::Take() {
    if (!Input::GetKeyDown(Key::E) || frame_ == Time::frameCount()) return false;
    frame_ = Time::frameCount();
    return true;
}

}  // namespace korvel
