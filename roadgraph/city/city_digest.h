// A digest of a raised city: every mesh held under the graph's object (roads, junctions,
// cells, buildings, dressing) in hierarchy order, with positions rounded to millimetres, and
// the terrain's heights. The same design gives the same digest on every machine.
#pragma once

#include <string>

namespace korvel {

class SceneObject;

// 16 hexadecimal digits.
std::string CityDigest(const SceneObject& graphObject, const SceneObject* terrain);

}  // namespace korvel
