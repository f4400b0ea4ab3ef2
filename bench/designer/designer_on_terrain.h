// The designer's benches start from the same scene: a flat terrain collider of size x size
// metres on the "Terrain" layer, the road graph, and a designer laying roads 100 m apart.
#pragma once

#include "designer/tesmo_designer.h"
#include "engine/component_api.h"
#include "engine/physics/collider.h"
#include "roadgraph/city/register_city_components.h"
#include "roadgraph/tesmo_graph.h"

namespace korvel::bench {

// The layers the designer picks on; call before the engine is made.
inline void PrepareDesignerLayers() {
    Layers::SetName(8, "Terrain");
    Layers::SetName(9, "Cell");
    Layers::SetName(10, "Road");
    Layers::SetName(11, "Node");
    RegisterCityComponents();
}

// The designer in `engine` (physics installed by the caller) on its new terrain.
inline TesmoDesigner& DesignerOnTerrain(Engine& engine, float size, int resolution) {
    SceneObject& ground = engine.scene().CreateObject("Terrain");
    ground.SetLayer(8);
    auto& terrain = ground.AddComponent<TerrainCollider>();
    terrain.resolution = resolution;
    terrain.size = {size, 100, size};
    engine.scene().CreateObject("Graph").AddComponent<TesmoGraph>();
    auto& designer = engine.scene().CreateObject("Designer").AddComponent<TesmoDesigner>();
    designer.terr = &terrain;
    designer.spacing = 100;
    designer.nodeScale = 10;
    return designer;
}

}  // namespace korvel::bench
