/*
 * Serves the main colour from its own field and the other named colours from a map, with black for
 * a name that was not set.
 */
#include "engine/resources/basic_assets.h"

namespace korvel {

Color Material::GetColor(std::string_view property) const {
    if (property == "_Color") return color;
    auto it = colors.find(property);
    return it == colors.end() ? Color::Black() : it->second;
}

void Material::SetColor(std::string_view property, Color c) {
    if (property == "_Color")
        color = c;
    else
        colors[std::string(property)] = c;
    ++version;
}

bool Material::HasProperty(std::string_view property) const {
    return property == "_Color" || colors.count(property) > 0;
}

}  // namespace korvel
