// How GUI text looks: font, size, colour, alignment in its rectangle. Shared by the
// immediate-mode GUI (labels) and the 2D overlay (HUD texts).
#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/scene/enum_names.h"

namespace korvel {

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
KORVEL_ENUM_NAMES(TextAlign, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                  "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");

// The built-in font is 13 pixels high and 7 pixels wide per character (monospaced).
inline constexpr float kDefaultFontSize = 13;
inline constexpr float kDefaultGlyphWidth = 7;

// The game's font, a resource path (DejaVu Sans, shipped with its licence in the resources).
inline constexpr const char* kGameFontResource = "Fonts/DejaVuSans";

struct GuiStyle {
    std::string font;    // a font registered with the GUI; empty = the built-in font
    float fontSize = 0;  // pixels; 0 = the font's own size
    Color color = Color::White();
    TextAlign alignment = TextAlign::UpperLeft;
    bool wordWrap = true;  // wrap at the rectangle's width
};

}  // namespace korvel
