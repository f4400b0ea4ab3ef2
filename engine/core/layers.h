// The 32 named scene layers. Layers 0, 1, 2, 4 and 5 have built-in names ("Default",
// "TransparentFX", "Ignore Raycast", "Water", "UI"); scene files name the others.
#pragma once

#include <string>
#include <string_view>

#include "engine/math/layer_mask.h"

namespace korvel::Layers {

inline constexpr int kIgnoreRaycast = 2;

// -1 when no layer has the name.
int NameToLayer(std::string_view name);
// Empty for an unnamed layer.
const std::string& LayerToName(int layer);
// False (and nothing changed) for a layer outside 0..31 or a built-in one.
bool SetName(int layer, std::string name);
void ResetNames();
// Every layer but "Ignore Raycast": what ray casts use when no mask is given.
constexpr LayerMask DefaultRaycastMask() {
    return ~LayerMask::Of(kIgnoreRaycast);
}
// A mask of the named layers; unknown names are left out.
LayerMask MaskOf(std::initializer_list<std::string_view> names);

}  // namespace korvel::Layers
