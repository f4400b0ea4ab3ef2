/*
 * Builds a road's ribbon mesh and keeps it in step with the junctions at its two ends. A full
 * rebuild lays the ribbon with the trims known so far, then looks up the junctions, joins them and
 * has them refresh. The ribbon step stands apart so that it can run again with new trims without
 * starting another junction refresh. When the road is destroyed, its junctions refresh without it.
 */
#include "roadgraph/city/tesmo_road_mesh.h"

#include <memory>

#include "engine/component_api.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_holder.h"
#include "engine/render/mesh_renderer.h"
#include "roadgraph/city/city_textures.h"
#include "roadgraph/city/road_junction.h"
#include "roadgraph/city/road_mesh.h"
#include "roadgraph/tesmo_node.h"
#include "roadgraph/tesmo_road.h"

namespace korvel {

namespace {

template <typename T>
T& Need(SceneObject& o) {
    if (T* t = o.GetComponent<T>()) return *t;
    return o.AddComponent<T>();
}

}  // namespace

void ShowRoadSurface(MeshRenderer& renderer, const char* resource, bool selected, Color plain,
                     Color highlight) {
    Material* shared = Resources::Load<Material>(resource);
    if (shared && !selected) {
        // Putting the shared material back also removes the tint of an earlier selection.
        if (renderer.drawnMaterial() != shared) renderer.SetSharedMaterial(shared);
        return;
    }
    // Gives the renderer the road material before it is tinted; a renderer that already has its
    // own material is only recoloured.
    if (shared && renderer.drawnMaterial() != shared && !renderer.hasOwnMaterial())
        renderer.SetSharedMaterial(shared);
    renderer.material().SetColor("_Color", selected ? highlight : plain);
}

void TesmoRoadMesh::Rebuild(TesmoRoad& road) {
    RebuildRibbon(road);
    RebuildEnds(road);
}

void TesmoRoadMesh::RebuildEnds(TesmoRoad& road) {
    // Looked up afresh each time, so a road moved to another node follows it; an end without a
    // node has no junction.
    startJunction = road.srtNode ? RoadJunction::Of(*road.srtNode) : nullptr;
    endJunction = road.dstNode ? RoadJunction::Of(*road.dstNode) : nullptr;
    for (const Ref<RoadJunction>& j : {startJunction, endJunction})
        if (RoadJunction* junction = j.get()) {
            // Add comes before Refresh so that the junction counts this road when it works out its
            // trim.
            junction->Add(*this);
            junction->Refresh();
        }
}

void TesmoRoadMesh::RebuildRibbon(TesmoRoad& road) {
    SceneObject& self = object();
    self.placement().SetPosition(Vector3::Zero());  // the ribbon is in world positions
    self.placement().SetRotation(Quaternion::Identity());
    // Fewer than two original points make no line, so the control points stand in.
    const List<Vector3>& line = road.origPoints.size() >= 2 ? road.origPoints : road.cpPoints;
    // An end without a junction is not trimmed.
    const float start = startJunction ? startJunction->trim : 0;
    const float end = endJunction ? endJunction->trim : 0;
    auto& holder = Need<MeshHolder>(self);
    holder.mesh = RoadMesh::Ribbon(line, road.roadWidth, start, end);
    holder.mesh.MarkChanged();
    ShowRoadSurface(Need<MeshRenderer>(self), kRoadMaterial, road.selected, roadColor,
                    selectedColor);
    // The ribbon is empty when the trims use up the line, such as 5 m at each end of a 10 m road;
    // the collider is then cleared.
    Need<MeshCollider>(self).SetMesh(
        holder.mesh.vertices.empty() ? nullptr : std::make_shared<const Mesh>(holder.mesh));
}

// Changes the material only, leaving mesh and collider alone; a road not yet built has no renderer
// and is skipped.
void TesmoRoadMesh::SetSelected(TesmoRoad& /*road*/, bool selected) {
    if (auto* renderer = object().GetComponent<MeshRenderer>())
        ShowRoadSurface(*renderer, kRoadMaterial, selected, roadColor, selectedColor);
}

void TesmoRoadMesh::OnDestroy() {
    // The roads left at either end reach further in again.
    for (const Ref<RoadJunction>& j : {startJunction, endJunction})
        if (RoadJunction* junction = j.get())
            if (!junction->object().isPendingDestroy() && !junction->object().isDestroyed())
                junction->Refresh(this);
}

void TesmoRoadMesh::Describe(Fields<TesmoRoadMesh>& f) {
    f.Field("roadColor", &TesmoRoadMesh::roadColor);
    f.Field("selectedColor", &TesmoRoadMesh::selectedColor);
}

}  // namespace korvel
