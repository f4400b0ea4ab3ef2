// TesmoRoad: the data of one road scene object: its control points (cpPoints, first and last
// at the end nodes), its plotted centre line (origPoints, read by terrain fitting), width and
// the nodes at its ends. The road graph makes one per edge (ConnectNodes) and the designer
// makes its own; the road's mesh and collider come from its RoadLook (roadgraph/road_look.h).
#pragma once

#include "engine/core/list.h"
#include "engine/math/vector3.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "roadgraph/tesmo_node.h"

namespace korvel {

class RoadLook;
class TesmoGraph;

class TesmoRoad : public Component {
  public:
    List<Vector3> cpPoints;
    List<Vector3> origPoints;
    float roadWidth = 24;       // metres
    int roadSegmentLength = 0;  // metres between centre-line points; 0: the control points
    int flattenAmount = 0;      // how far the terrain is flattened beside the road
    bool selected = false;
    // End nodes (none for a road the designer made without an edge).
    Ref<TesmoNode> srtNode;
    Ref<TesmoNode> dstNode;
    TesmoGraph* graph = nullptr;

    void InitilizeRoad(List<Vector3> rawPath, float width, int segmentLength, int flatten,
                       TesmoNode& a, TesmoNode& b, SceneObject& roadObject, TesmoGraph& owner);
    // New control points; the centre line is plotted again from them (a Bezier curve sampled
    // every roadSegmentLength metres, or the points themselves when that is 0) and the look
    // rebuilt. Fewer than two points are refused with a warning and change nothing.
    void ReplotRoad(List<Vector3> points);
    // The intersections at both end nodes are rebuilt.
    void UpdateRoadNodes();
    void SelectRoad();
    void DeselectRoad();

    static void Describe(Fields<TesmoRoad>& f);

  private:
    RoadLook* Look();
};

}  // namespace korvel
