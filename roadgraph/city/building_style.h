// What a cell's building type means for its lots and buildings: Downtown has narrow deep lots
// and tall towers, Industrial wide lots and low halls, Residential small lots and small
// houses. One row per type; the cell's parameters scale and bound them.
#pragma once

namespace korvel {

// The values of TesmoCell.buildingType.
enum class CityBuildingType { Downtown = 0, Industrial = 1, Residential = 2 };

struct BuildingStyle {
    float frontageFactor;  // times the cell's segment sizes: the lot width along its road
    float maxDepth;        // metres a lot reaches back from its road before it is split again
    float setback;         // metres between the lot outline and the building's walls
    int floorFactor;       // times the cell's degree range: the number of floors
    int maxFloors;         // upper bound of the number of floors
    float groundFloorHeight;
    float floorHeight;
    bool panelFloors;  // every floor is cut into facade panels (else only the ground floor)
    bool panelGround;  // the ground floor is cut into facade panels
};

// The style of a building type; a value outside 0..2 is taken as Downtown.
const BuildingStyle& StyleOf(int buildingType);

}  // namespace korvel
