// RoadLook: what a road looks like in the scene (ribbon mesh, mesh collider tagged roadTag,
// intersections at its end nodes, highlight). TesmoRoad keeps the road's data (control
// points, centre line, width, end nodes) and calls the look on the same object whenever that
// data changes. The look is the component type registered under the name "TesmoRoadMesh"
// (deriving from RoadLook); TesmoRoad adds one to its object the first time it needs it, and
// a road without a registered look keeps its data only.
#pragma once

#include "engine/scene/component.h"

namespace korvel {

class TesmoRoad;

class RoadLook : public Component {
  public:
    static constexpr const char* kLookType = "TesmoRoadMesh";

    // After InitilizeRoad or ReplotRoad: road.cpPoints and road.origPoints are new. The look
    // may move origPoints onto the terrain.
    virtual void Rebuild(TesmoRoad& road) = 0;
    // After UpdateRoadNodes: the intersections at both end nodes are to be rebuilt.
    virtual void RebuildEnds(TesmoRoad& /*road*/) {}
    // SelectRoad / DeselectRoad.
    virtual void SetSelected(TesmoRoad& /*road*/, bool /*selected*/) {}
};

}  // namespace korvel
