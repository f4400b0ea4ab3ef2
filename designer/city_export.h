// The designed city's meshes for a glTF file (engine/mesh/gltf_export.h): the terrain as it
// stands, then every shown mesh under the road graph (roads, junctions, blocks, buildings with
// their facade panels) in hierarchy order, each moved into world space. The node markers (the
// objects tagged as nodes) are the designer's own and stay out.
#pragma once

#include <vector>

#include "engine/mesh/gltf_export.h"

namespace korvel {

class SceneObject;
class TesmoGraph;

std::vector<GltfPart> CityMeshParts(TesmoGraph& graph, SceneObject* terrain);

}  // namespace korvel
