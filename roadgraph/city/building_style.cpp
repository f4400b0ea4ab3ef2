#include "roadgraph/city/building_style.h"

namespace korvel {

namespace {

// Downtown: shops with doors on a panelled ground floor under a plain tower.
// Industrial: plain halls, one or two tall storeys. Residential: panelled houses.
constexpr BuildingStyle kStyles[] = {
    {1.0f, 30.0f, 1.0f, 3, 40, 4.0f, 3.5f, false, true},
    {2.0f, 50.0f, 3.0f, 1, 2, 6.0f, 6.0f, false, false},
    {0.75f, 20.0f, 3.0f, 1, 3, 2.8f, 2.5f, true, true},
};

}  // namespace

const BuildingStyle& StyleOf(int buildingType) {
    if (buildingType < 0 || buildingType > 2) return kStyles[0];
    return kStyles[buildingType];
}

}  // namespace korvel
