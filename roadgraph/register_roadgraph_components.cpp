/*
 * Enters TesmoGraph and TesmoRoad in the component type registry, each under the name given as a
 * string.
 */
#include "roadgraph/register_roadgraph_components.h"

#include "engine/scene/component_types.h"
#include "roadgraph/tesmo_graph.h"
#include "roadgraph/tesmo_road.h"

namespace korvel {

void RegisterRoadGraphComponents() {
    ComponentTypes::Register<TesmoGraph>("TesmoGraph");
    ComponentTypes::Register<TesmoRoad>("TesmoRoad");
}

}  // namespace korvel
