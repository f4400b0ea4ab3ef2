/*
 * Enters four component classes into the engine's type registry in one call, each under a string
 * identical to its class name.
 */
#include "roadgraph/city/register_city_components.h"

#include "engine/scene/component_types.h"
#include "roadgraph/city/city_from_design.h"
#include "roadgraph/city/road_junction.h"
#include "roadgraph/city/tesmo_cell.h"
#include "roadgraph/city/tesmo_road_mesh.h"

namespace korvel {

void RegisterCityComponents() {
    ComponentTypes::Register<TesmoCell>("TesmoCell");
    ComponentTypes::Register<TesmoRoadMesh>("TesmoRoadMesh");
    ComponentTypes::Register<RoadJunction>("RoadJunction");
    ComponentTypes::Register<CityFromDesign>("CityFromDesign");
}

}  // namespace korvel
