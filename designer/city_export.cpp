/*
 * Builds the list of world-space meshes for an export. WorldPart bakes an object's placement into
 * a mesh, and CityMeshParts feeds it the terrain first, then the drawable objects of the graph.
 */
#include "designer/city_export.h"

#include "engine/render/mesh_holder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/terrain_renderer.h"
#include "roadgraph/city/city_digest.h"
#include "roadgraph/tesmo_graph.h"

namespace korvel {

namespace {

GltfPart WorldPart(const std::string& name, const Mesh& mesh, const Placement& at) {
    GltfPart part{name, mesh};
    // The part holds its own copy, so the mesh in the scene keeps its local coordinates.
    for (Vector3& v : part.mesh.vertices) v = at.TransformPoint(v);
    for (Vector3& n : part.mesh.normals) n = at.TransformDirection(n).Normalized();
    return part;
}

}  // namespace

std::vector<GltfPart> CityMeshParts(TesmoGraph& graph, SceneObject* terrain) {
    std::vector<GltfPart> parts;
    if (terrain)
        if (auto* ground = terrain->GetComponent<TerrainRenderer>())
            parts.push_back(WorldPart("Terrain", ground->UpdatedMesh(), terrain->placement()));
    for (SceneObject* o : HierarchyOrder(graph.object())) {
        // A node's tag drops just that object; the others in the list are tested on their own tag.
        if (!o->activeInHierarchy() || o->tag() == graph.nodeTag) continue;
        const auto* holder = o->GetComponent<MeshHolder>();
        const auto* renderer = o->GetComponent<MeshRenderer>();
        if (!holder || !renderer || !renderer->enabled()) continue;
        parts.push_back(WorldPart(o->name(), holder->mesh, o->placement()));
    }
    return parts;
}

}  // namespace korvel
