// The terrain of a city design as a height map: flat on the plateau under the city, rising
// over smoothBorder samples into hills of value noise (seeded, so the same design gives the
// same ground everywhere). Heights are normalised the way TerrainCollider keeps them: 0 at the
// terrain's origin height, 1 at origin + size.y.
#pragma once

#include <vector>

#include "roadgraph/city/city_design.h"

namespace korvel {

// resolution x resolution samples, row by row (row along z, column along x); the height
// map's samples when the design has one.
std::vector<float> CityTerrainHeights(const DesignTerrain& terrain);

// World height of the design's ground at (x, z) by the hill rule (the height map aside).
float CityGroundHeight(const DesignTerrain& terrain, float x, float z);

}  // namespace korvel
