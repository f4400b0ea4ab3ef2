/*
 * Holds a road's control points, plots the centre line from them and has the attached RoadLook
 * draw the result. InitilizeRoad stores the settings and then takes the same path as later
 * changes, ReplotRoad. Look finds or attaches the RoadLook on demand; when it yields none, the
 * road data is still kept up to date.
 */
#include "roadgraph/tesmo_road.h"

#include "engine/core/log.h"
#include "engine/scene/component_types.h"
#include "engine/scene/scene_object.h"
#include "roadgraph/road_look.h"
#include "roadgraph/tesmo_utils.h"

namespace korvel {

void TesmoRoad::InitilizeRoad(List<Vector3> rawPath, float width, int segmentLength, int flatten,
                              TesmoNode& a, TesmoNode& b, SceneObject& /*roadObject*/,
                              TesmoGraph& owner) {
    roadWidth = width;
    roadSegmentLength = segmentLength;
    flattenAmount = flatten;
    srtNode = a;
    dstNode = b;
    graph = &owner;
    // Comes last because plotting reads roadSegmentLength and the look is handed the whole road.
    ReplotRoad(std::move(rawPath));
}

void TesmoRoad::ReplotRoad(List<Vector3> points) {
    if (points.size() < 2) {
        Log::Warning("Cannot plot road " + object().name() + " from fewer than 2 points");
        return;
    }
    cpPoints = std::move(points);
    // Control points 100 metres apart in a straight line with a segment length of 10 give 11
    // centre-line points; with 0 they give just the two.
    origPoints = roadSegmentLength > 0
                     ? TesmoUtils::CreateBezier(cpPoints, static_cast<float>(roadSegmentLength))
                     : cpPoints;
    if (RoadLook* look = Look()) look->Rebuild(*this);
}

void TesmoRoad::UpdateRoadNodes() {
    if (RoadLook* look = Look()) look->RebuildEnds(*this);
}

void TesmoRoad::SelectRoad() {
    selected = true;
    if (RoadLook* look = Look()) look->SetSelected(*this, true);
}

void TesmoRoad::DeselectRoad() {
    selected = false;
    if (RoadLook* look = Look()) look->SetSelected(*this, false);
}

// Returns null when no look type is registered or the type makes something else, so callers test
// the result.
RoadLook* TesmoRoad::Look() {
    SceneObject& o = object();
    if (RoadLook* look = o.GetComponent<RoadLook>()) return look;
    const ComponentType* type = ComponentTypes::Find(RoadLook::kLookType);
    if (!type) return nullptr;
    std::unique_ptr<Component> made = type->make();
    // Checked before attaching, so a component of the wrong type is dropped with made and never
    // reaches the road object.
    if (!dynamic_cast<RoadLook*>(made.get())) return nullptr;
    return static_cast<RoadLook*>(&o.Attach(std::move(made)));
}

void TesmoRoad::Describe(Fields<TesmoRoad>& f) {
    f.Field("cpPoints", &TesmoRoad::cpPoints)
        .Field("origPoints", &TesmoRoad::origPoints)
        .Field("roadWidth", &TesmoRoad::roadWidth)
        .Field("roadSegmentLength", &TesmoRoad::roadSegmentLength)
        .Range(0, 10000)
        .Field("flattenAmount", &TesmoRoad::flattenAmount)
        .Operation("SelectRoad", &TesmoRoad::SelectRoad)
        .Operation("DeselectRoad", &TesmoRoad::DeselectRoad);
}

}  // namespace korvel
