// A 5 x 7 pixel font for the painted signs of korvel_texgen: capitals, digits and a few marks.
#pragma once

#include <array>
#include <string_view>

namespace korvel::texgen {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;

// Rows from the top; '#' is ink. An unknown character is blank.
const std::array<std::string_view, kGlyphHeight>& Glyph(char c);

}  // namespace korvel::texgen
