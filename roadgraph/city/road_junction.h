// RoadJunction: the meeting of roads at one node, on the node object's child "Intersection".
// It knows the road looks that end at the node, decides how far they stop short of it (so
// neighbouring ribbons do not overlap) and shows the patch that joins their stopped ends.
// Whenever a road at the node is rebuilt or removed, every road there is trimmed again.
#pragma once

#include "engine/core/list.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"

namespace korvel {

class TesmoNode;
class TesmoRoadMesh;

class RoadJunction : public Component {
  public:
    static constexpr const char* kObjectName = "Intersection";

    Ref<TesmoNode> node;
    List<Ref<TesmoRoadMesh>> roads;  // the looks of the roads ending here
    float trim = 0;                  // metres the roads stop short of the node
    float maxTrim = 40;
    Color color{0.22f, 0.22f, 0.24f, 1};

    // The junction of a node, made on first use (none for a node without scene object).
    static RoadJunction* Of(TesmoNode& node);

    void Add(TesmoRoadMesh& road);
    // Trims every road here again (leaving one out, when it is being removed), rebuilds their
    // ribbons and the patch.
    void Refresh(const TesmoRoadMesh* leaving = nullptr);

    static void Describe(Fields<RoadJunction>& f);
};

}  // namespace korvel
