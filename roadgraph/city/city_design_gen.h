// A city design made from a seed and a few parameters (what korvel-city writes): a grid of
// blocks whose corners are nudged off the grid, roads between neighbouring corners (wider
// avenues every few blocks), a downtown in the middle, an industrial edge along one side,
// residential quarters around them, and a terrain with a flat plateau under the city that
// rises into hills at its borders.
#pragma once

#include "roadgraph/city/city_design.h"

namespace korvel {

struct CityGenParameters {
    int seed = 1;
    int blocksAcross = 8;   // blocks along x and along z
    float blockSize = 110;  // metres between neighbouring corners
    float jitter = 0.06f;   // corner nudge as a fraction of blockSize
    float roadWidth = 14;
    float avenueWidth = 20;  // every avenueEvery-th line of the grid
    int avenueEvery = 4;
    float downtown = 0.3f;    // share of the city, round its centre, that is downtown
    float industrial = 0.2f;  // share of the blocks along the east edge that are industrial
    float hillHeight = 70;    // metres
    float border = 400;       // metres of hills round the plateau
    int terrainResolution = 129;
};

// The parameters made usable (counts and sizes clamped to sane bounds).
CityGenParameters Sanitized(CityGenParameters p);

CityDesign GenerateCityDesign(const CityGenParameters& parameters);

}  // namespace korvel
