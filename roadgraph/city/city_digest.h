// A digest of a raised city, fed piece by piece: every mesh held under the graph's object
// (roads, junctions, cells, buildings, dressing) in hierarchy order, with positions rounded
// to millimetres, and the terrain's heights. The same design gives the same digest on every
// machine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvel {

class SceneObject;

class CityDigester {
  public:
    // The meshes on this object alone (not its children).
    void AddMeshes(const SceneObject& object);
    void AddTerrain(const SceneObject& terrain);
    // 16 hexadecimal digits.
    std::string Hex() const;

  private:
    void Int(std::int64_t v);
    std::uint64_t h_ = 0xcbf29ce484222325ull;
};

// The object and everything below it, parents before children, in child order.
std::vector<SceneObject*> HierarchyOrder(SceneObject& root);

}  // namespace korvel
