// The city's textures, drawn by code: asphalt with lane markings for the road ribbons (u runs
// across the road, v along it, one tile per road width: edge lines on both sides and a dashed
// centre line), and plain asphalt for the junction patches. korvel-city writes them as PNG
// files beside the road graph's other resources.
#pragma once

#include "engine/render/image.h"

namespace korvel {

inline constexpr const char* kRoadMaterial = "TesmoResources/RoadMaterial";
inline constexpr const char* kJunctionMaterial = "TesmoResources/JunctionMaterial";

// The wall texture of a district's buildings (0 Downtown, 1 Industrial, 2 Residential): one
// window bay of one storey per tile, so walls whose u counts bays and v storeys show a grid
// of windows.
inline constexpr const char* kFacadeMaterials[3] = {"TesmoResources/DowntownFacade",
                                                    "TesmoResources/IndustrialFacade",
                                                    "TesmoResources/ResidentialFacade"};
inline constexpr const char* kFacadeTextureFiles[3] = {
    "facade_downtown.png", "facade_industrial.png", "facade_residential.png"};
Image FacadeTexture(int buildingType, int size = 128);
// The plain wall colour of that texture, for the district's untextured wall pieces.
Color FacadeWallColor(int buildingType);

Image RoadTexture(int size = 256);
Image JunctionTexture(int size = 128);

}  // namespace korvel
