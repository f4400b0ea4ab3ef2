/*
 * Keeps one junction object per node and recomputes it as a whole from the roads recorded there.
 * Of finds or creates it, Add records a road, and Refresh derives a common trim, has the roads
 * rebuild their ribbons, then builds the patch, its material and its collider. Add alone changes
 * nothing visible until Refresh runs.
 */
#include "roadgraph/city/road_junction.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/component_api.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_holder.h"
#include "engine/render/mesh_renderer.h"
#include "roadgraph/city/city_textures.h"
#include "roadgraph/city/road_mesh.h"
#include "roadgraph/city/tesmo_road_mesh.h"
#include "roadgraph/tesmo_node.h"
#include "roadgraph/tesmo_road.h"

namespace korvel {

namespace {

// A point along the road just off the node, giving the direction the road leaves in.
bool Leaving(const TesmoRoad& road, const TesmoNode& node, Vector3& towards) {
    const List<Vector3>& line = road.origPoints.size() >= 2 ? road.origPoints : road.cpPoints;
    if (line.size() < 2) return false;
    // A road starting here leaves towards its second point; otherwise it is taken to end here and
    // leaves towards its last but one.
    towards = road.srtNode.get() == &node ? line[1] : line[line.size() - 2];
    return true;
}

}  // namespace

RoadJunction* RoadJunction::Of(TesmoNode& node) {
    SceneObject* nodeObject = node.nodeObject.get();
    if (!nodeObject || nodeObject->isPendingDestroy()) return nullptr;
    SceneObject* child = nodeObject->FindChild(kObjectName);
    if (!child) {
        child = &nodeObject->scene().CreateObject(kObjectName, nodeObject);
        // The patch is in world positions whatever the node's placement.
        child->placement().SetPosition(Vector3::Zero());
        child->placement().SetRotation(Quaternion::Identity());
    }
    // Looked up apart from the child object, so a child that exists without the component is
    // completed rather than duplicated.
    RoadJunction* junction = child->GetComponent<RoadJunction>();
    if (!junction) {
        junction = &child->AddComponent<RoadJunction>();
        junction->node = &node;
    }
    return junction;
}

// Adding a road twice has no effect, so a rebuilt road can be added again freely.
void RoadJunction::Add(TesmoRoadMesh& road) {
    if (std::none_of(roads.begin(), roads.end(),
                     [&](const Ref<TesmoRoadMesh>& r) { return r.get() == &road; }))
        roads.push_back(&road);
}

void RoadJunction::Refresh(const TesmoRoadMesh* leaving) {
    // Also drops looks that no longer exist, which makes the dereference of r below valid.
    std::erase_if(roads, [&](const Ref<TesmoRoadMesh>& r) { return !r || r.get() == leaving; });
    TesmoNode* here = node.get();
    if (!here) return;
    std::vector<Vector3> towards;
    std::vector<TesmoRoad*> data;
    float width = 0;
    for (const Ref<TesmoRoadMesh>& r : roads) {
        TesmoRoad* road = r->object().GetComponent<TesmoRoad>();
        Vector3 t;
        if (!road || !Leaving(*road, *here, t)) continue;
        // Both lists grow together, so only roads with a known direction count towards the trim
        // and get rebuilt.
        towards.push_back(t);
        data.push_back(road);
        width = std::max(width, road->roadWidth);
    }
    // One trim from the widest road and the narrowest gap serves all: at width 10, a right angle
    // gives 5 m and 60 degrees about 8.7 m. It is stored before the ribbons are rebuilt.
    trim = RoadMesh::EndTrim(here->position, towards, width, maxTrim);
    for (std::size_t i = 0; i < data.size(); ++i)
        if (auto* look = data[i]->object().GetComponent<TesmoRoadMesh>())
            look->RebuildRibbon(*data[i]);
    auto& holder = object().GetComponent<MeshHolder>() ? *object().GetComponent<MeshHolder>()
                                                       : object().AddComponent<MeshHolder>();
    // Uses the same directions, width and trim as above, so the patch reaches to where the roads
    // stop.
    holder.mesh = RoadMesh::Intersection(here->position, towards, width, trim);
    holder.mesh.MarkChanged();
    auto& renderer = object().GetComponent<MeshRenderer>() ? *object().GetComponent<MeshRenderer>()
                                                           : object().AddComponent<MeshRenderer>();
    ShowRoadSurface(renderer, kJunctionMaterial, false, color, color);
    // Cars drive over the patch as over the ribbons.
    auto& collider = object().GetComponent<MeshCollider>() ? *object().GetComponent<MeshCollider>()
                                                           : object().AddComponent<MeshCollider>();
    // With fewer than two directions the patch is empty and the collider gets no mesh; otherwise
    // it gets its own copy.
    collider.SetMesh(holder.mesh.vertices.empty() ? nullptr
                                                  : std::make_shared<const Mesh>(holder.mesh));
}

void RoadJunction::Describe(Fields<RoadJunction>& f) {
    f.Field("trim", &RoadJunction::trim);
    f.Field("maxTrim", &RoadJunction::maxTrim);
    f.Field("color", &RoadJunction::color);
}

}  // namespace korvel
