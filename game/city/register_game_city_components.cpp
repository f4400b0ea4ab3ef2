/*
 * Ties each city component class to the type name ComponentTypes knows it by, here the class name
 * itself.
 */
#include "game/city/register_game_city_components.h"

#include "engine/scene/component_types.h"
#include "game/city/city_traffic.h"
#include "game/city/place_along_circuit.h"

namespace korvel {

void RegisterGameCityComponents() {
    ComponentTypes::Register<CityTraffic>("CityTraffic");
    ComponentTypes::Register<PlaceAlongCircuit>("PlaceAlongCircuit");
}

}  // namespace korvel
