// TesmoBuildingGen: the city's building generator for buildings with facades. Each wall of a
// footprint is cut into storeys and into panels about kPanelWidth wide; every panel becomes a
// TesmoPanel (doors in the middle of the ground-floor walls that face the lot's road, plain
// wall beside them, windows on every floor above), and the panels' meshes are merged into
// one mesh per material.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "designer/geometry/plan_polygon.h"
#include "engine/mesh/mesh.h"

namespace korvel {

struct FacadeMeshes {
    Mesh walls;  // the walls of panels with openings, and their reveals
    // The plain ground-floor panels (a shop front or house wall without an opening), each
    // mapped once onto the texture (u across the panel, v up the storey), so a window facade
    // texture shows one window on each: every facade has windows.
    Mesh plainWalls;
    Mesh windows;                        // glass panes
    Mesh windowBoards;                   // window bars
    Mesh doors;                          // door leaves
    Mesh roof;                           // a flat roof over the top storey, when asked for
    std::vector<Vector3> doorPositions;  // bottom middle of every door opening
    int panelCount = 0;
};

namespace TesmoBuildingGen {

inline constexpr float kPanelWidth = 4.0f;  // metres; walls are cut into whole panels near this

struct FacadeRequest {
    std::span<const Vector2z> footprint;  // counter-clockwise in the plan (x right, z up)
    float baseY = 0;                      // height of the ground floor's bottom
    int floors = 1;                       // storeys cut into panels
    float groundFloorHeight = 2.8f;
    float floorHeight = 2.5f;
    Vector2z front;    // doors go on walls facing this way
    bool roof = true;  // cover the top storey
};

// The facade meshes, or nothing for a footprint of fewer than three points, one that
// touches itself or runs clockwise, a non-finite value, no storey or a storey height that is
// not positive. Panel meshes are in world positions (each panel's object at the origin).
std::optional<FacadeMeshes> BuildFacade(const FacadeRequest& request);

}  // namespace TesmoBuildingGen

}  // namespace korvel
