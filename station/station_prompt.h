// The station's on-screen prompts, drawn in the GUI pass: the centred "Press E ..." line of the
// doors and machines, and the key press that the machines and the parked railcar answer.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/component_api.h"
#include "engine/gui/gui_style.h"

namespace korvel {

// White text of size 35 in the rectangle (w / 2 - 50, h / 2 - 22.5, 200, 45), the halvings
// integer divisions of the screen's pixel sizes; `font` absent draws the built-in font.
void DrawCentredPrompt(std::string_view text, const Ref<Font>& font);

// Registers the prompt's font with the GUI (outside a GUI pass, before the first frame), so
// labels drawn with it use it; without a font or a GUI that loads fonts, nothing happens.
void LoadPromptFont(const Ref<Font>& font);

// A one-line label from the rectangle's left, widened to its text rather than cut off.
void DrawUnclippedLabel(Rect rect, std::string_view text, const GuiStyle& style);

// The interaction key (E) pressed in this frame, taken at most once per frame: a trigger
// reports a stay once per physics step, and a frame may hold several steps or none.
class InteractPress {
  public:
    bool Take();

  private:
    std::int64_t frame_ = -1;
};

}  // namespace korvel
