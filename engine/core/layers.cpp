/*
 * Keeps one table of 32 layer names for the process, built on first use with the built-in names
 * filled in. Lookups by name or number read it, SetName changes only the other slots, and
 * ResetNames puts the starting table back.
 */
#include "engine/core/layers.h"

#include <array>

namespace korvel::Layers {

namespace {
std::array<std::string, 32> Builtins() {
    std::array<std::string, 32> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = Builtins();
    return names;
}
bool IsBuiltin(int layer) {
    return layer <= 2 || layer == 4 || layer == 5;
}
}  // namespace

int NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this an empty name would match layer 3.
    if (name.empty()) return -1;
    const auto& n = Names();
    for (int i = 0; i < 32; ++i)
        if (n[i] == name) return i;
    return -1;
}

const std::string& LayerToName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < 32 ? Names()[layer] : none;
}

bool SetName(int layer, std::string name) {
    if (layer < 0 || layer > 31 || IsBuiltin(layer)) return false;
    // Duplicates are accepted; NameToLayer then finds the lowest layer.
    Names()[layer] = std::move(name);
    return true;
}

void ResetNames() {
    Names() = Builtins();
}

LayerMask MaskOf(std::initializer_list<std::string_view> names) {
    LayerMask m;
    for (auto n : names) m = m | LayerMask::Of(NameToLayer(n));
    return m;
}

}  // namespace korvel::Layers
