/*
 * Enters the cell, road mesh and junction components in the ComponentTypes registry, each under a
 * string equal to its class name.
 */
#include "designer/register_city_components.h"

#include "designer/road_junction.h"
#include "designer/tesmo_cell.h"
#include "designer/tesmo_road_mesh.h"
#include "engine/scene/component_types.h"

namespace korvel {

void RegisterCityComponents() {
    ComponentTypes::Register<TesmoCell>("TesmoCell");
    ComponentTypes::Register<TesmoRoadMesh>("TesmoRoadMesh");
    ComponentTypes::Register<RoadJunction>("RoadJunction");
}

}  // namespace korvel
