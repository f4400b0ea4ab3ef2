// Simple lot buildings of the city designer: vertical walls around a footprint up to a flat
// roof, and the roof filled by ear clipping. The city classes make one building per lot and
// call ExtrudePrint with the lot's outline; the building's scene component shows wallMesh
// (with a mesh collider) on its own object and roofMesh on its child "Roof".
#pragma once

#include <string>

#include "engine/core/list.h"
#include "engine/math/vector3.h"
#include "engine/mesh/mesh.h"

namespace korvel {

// Object and material names the building's component uses.
inline constexpr const char* kBuildingRoofObjectName = "Roof";
inline constexpr const char* kBuildingRoofMaterial = "Roof";
// "Building0", "Building1" or "Building2", picked uniformly with the engine's random numbers.
std::string PickBuildingWallMaterial();

class TesmoBuildGen {
  public:
    // Builds both meshes from a footprint (world positions in order around the polygon) and
    // a height above its highest point; mesh vertices are world positions, so the building
    // object stands at the origin without rotation or scale. Walls face outwards and the roof
    // up whichever way the footprint runs. Refused, with nothing changed, for fewer than three
    // points or a non-finite coordinate or height; returns whether the meshes were rebuilt.
    bool ExtrudePrint(List<Vector3> newPrint, float newHeight);

    List<Vector3> userPoints;        // set by the scene author; not used by the extrusion
    float buildHeight = 0;           // roof height above the highest footprint point, metres
    float groundFloorHeight = 2.8f;  // declared ground-storey height; not used here
    float floorHeight = 2.5f;        // declared upper-storey height; not used here

    const List<Vector3>& FootPrint() const { return footPrint; }
    const List<Vector3>& RoofPrint() const { return roofPrint; }
    const Mesh& WallMesh() const { return wallMesh; }
    const Mesh& RoofMesh() const { return roofMesh; }

  private:
    List<Vector3> footPrint;  // the footprint last extruded
    List<Vector3> roofPrint;  // the roof polygon, in the order handed to the ear clipper
    Mesh wallMesh;
    Mesh roofMesh;
};

}  // namespace korvel
