// Registers the city generation's components: the cells ("TesmoCell") and the road look
// ("TesmoRoadMesh") that the road graph gives its cell and road objects.
#pragma once

namespace korvel {

void RegisterCityComponents();

}  // namespace korvel
