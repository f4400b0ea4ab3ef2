// The plain asset kinds the engine itself knows: materials (a colour and named colour
// properties such as "_Color", an optional texture), sprites (an image file and its size)
// and fonts (a font file). Backends attach their own data to them.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/resources/asset.h"

namespace korvel {

class Material : public Asset {
  public:
    Color color = Color::White();
    std::string texture;  // resource path of a sprite used as texture, or empty
    std::map<std::string, Color, std::less<>> colors;

    // "_Color" is the main colour.
    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, Color c);
    bool HasProperty(std::string_view property) const;
    std::uint32_t version = 0;  // bumped on every change
};

class Sprite : public Asset {
  public:
    std::filesystem::path file;
    Vector2 size;  // pixels
};

class Font : public Asset {
  public:
    std::filesystem::path file;
};

}  // namespace korvel
