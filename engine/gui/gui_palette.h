// The game's screen colours and its one-line text style, shared by every screen drawn with
// the immediate-mode GUI (the menu, the pause and games-services screens): dark glass panels,
// gold for titles and records, soft blue-grey for captions.
#pragma once

#include "engine/gui/gui_style.h"
#include "engine/math/color.h"

namespace korvel::Palette {

inline constexpr Color kPanel{0.05f, 0.07f, 0.12f, 0.82f};  // glass over a scene
inline constexpr Color kModal{0.06f, 0.08f, 0.13f, 0.95f};  // a screen over a paused game
inline constexpr Color kDim{0, 0, 0, 0.6f};                 // the game behind a modal screen
inline constexpr Color kGold{1.0f, 0.78f, 0.2f, 1};         // titles, records, the player's own
inline constexpr Color kSoft{0.78f, 0.82f, 0.9f, 1};        // captions
inline constexpr Color kMuted{0.62f, 0.66f, 0.72f, 1};      // headings and what is not yet had
inline constexpr Color kBlue{0.35f, 0.7f, 1.0f, 1};         // the online screens' frame

// One line of text (no wrapping) at `size` pixels.
inline GuiStyle TextLine(float size, Color color, TextAlign align = TextAlign::MiddleLeft) {
    GuiStyle s;
    s.fontSize = size;
    s.color = color;
    s.alignment = align;
    s.wordWrap = false;
    return s;
}

}  // namespace korvel::Palette
