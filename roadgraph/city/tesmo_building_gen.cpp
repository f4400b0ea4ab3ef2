/*
 * Checks the footprint and sizes, then walks the outline wall by wall, storey by storey and panel
 * by panel, building one TesmoPanel at each step and merging its meshes into the output by
 * material. Door walls are chosen before the walk, because the choice compares every wall. Height
 * is carried upward from storey to storey and starts again at the base for each wall. Bounds are
 * computed after the merging, and the roof is laid last at the height the storeys reach.
 */
#include "roadgraph/city/tesmo_building_gen.h"

#include <algorithm>
#include <cmath>

#include "designer/geometry/ear_clipper.h"
#include "designer/geometry/mesh_append.h"
#include "designer/geometry/tesmo_panel.h"

namespace korvel::TesmoBuildingGen {

namespace {

using PanelType = TesmoPanel::PanelType;

constexpr float kDoorFacing =
    0.7071f;  // cos 45 degrees: a wall this square to the front gets a door

// Turns the edge direction a quarter clockwise, which points out of a counter-clockwise outline:
// the edge (0,0) to (4,0) gives (0,-1). An edge without length gives the default vector instead of
// dividing by zero.
Vector2z OutwardNormal(Vector2z a, Vector2z b) {
    const Vector2z d = b - a;
    const float len = std::hypot(d.x, d.z);
    return len > 0 ? Vector2z{d.z / len, -d.x / len} : Vector2z{};
}

// A plain dot product, so kDoorFacing reads as an angle only while front has length one.
float Facing(Vector2z normal, Vector2z front) {
    return normal.x * front.x + normal.z * front.z;
}

// Walls that get a door: those facing the front, or else the one facing it most.
std::vector<bool> DoorWalls(std::span<const Vector2z> print, Vector2z front) {
    const std::size_t n = print.size();
    std::vector<bool> door(n, false);
    std::size_t best = 0;
    // Lower than the -1 that two opposed unit vectors give, so the first wall replaces it.
    float bestFacing = -2;
    bool any = false;
    for (std::size_t i = 0; i < n; ++i) {
        const float f = Facing(OutwardNormal(print[i], print[(i + 1) % n]), front);
        if (f >= kDoorFacing) door[i] = any = true;
        // Strictly greater, so the earliest wall wins a tie. With a zero front every wall scores 0
        // and wall 0 gets the door.
        if (f > bestFacing) {
            bestFacing = f;
            best = i;
        }
    }
    if (!any) door[best] = true;
    return door;
}

// Stricter than isfinite: a finite value beyond the plan's coordinate limit is refused too.
bool Finite(float v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxPlanCoordinate;
}

Mesh Roof(std::span<const Vector2z> print, float y) {
    Mesh roof;
    roof.name = "Roof";
    for (Vector2z p : print) {
        roof.vertices.push_back({p.x, y, p.z});
        roof.uv.push_back({p.x, p.z});
    }
    // The vertices were pushed in footprint order, so the clipper's indices serve as mesh
    // triangles without remapping.
    roof.triangles = EarClipper::Triangulate(print);
    roof.RecalculateBounds();
    roof.RecalculateNormals();
    return roof;
}

}  // namespace

std::optional<FacadeMeshes> BuildFacade(const FacadeRequest& request) {
    const std::span<const Vector2z> print = request.footprint;
    // The size test comes first, so the polygon tests see at least three points. A clockwise
    // outline has to be refused because OutwardNormal would point into the building.
    if (print.size() < 3 || !IsUsablePolygon(print) || SignedArea2(print) <= 0 ||
        TouchesItself(print) || request.floors < 1 || !Finite(request.baseY) ||
        !Finite(request.groundFloorHeight) || !Finite(request.floorHeight) ||
        request.groundFloorHeight <= 0 || request.floorHeight <= 0 || !Finite(request.front.x) ||
        !Finite(request.front.z))
        return std::nullopt;

    FacadeMeshes out;
    out.walls.name = "Walls";
    out.plainWalls.name = "PlainWalls";
    out.windows.name = "Windows";
    out.windowBoards.name = "WindowBoards";
    out.doors.name = "Doors";
    const std::vector<bool> doorWalls = DoorWalls(print, request.front);
    const std::size_t n = print.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2z a = print[i], b = print[(i + 1) % n];
        const float length = std::hypot(b.x - a.x, b.z - a.z);
        // Rounds to the nearest whole number of panels, then stretches them to fill the wall: 10 m
        // gives 2.5, so 3 panels of 3.33 m; 9 m gives 2 of 4.5 m; a 1 m wall still gets one.
        const int panels = std::max(1, static_cast<int>(std::lround(length / kPanelWidth)));
        // Integer division: 3 panels put the door in panel 1, 4 panels in panel 2, just past the
        // middle. -1 matches no panel.
        const int doorPanel = doorWalls[i] ? panels / 2 : -1;
        float bottom = request.baseY;
        for (int floor = 0; floor < request.floors; ++floor) {
            const bool ground = floor == 0;
            const float top = bottom + (ground ? request.groundFloorHeight : request.floorHeight);
            for (int k = 0; k < panels; ++k) {
                // One panel's right end and the next one's left end use the same fraction of the
                // same wall, so neighbours share exact corners and leave no gap.
                const Vector2z l = Vector2z::Lerp(a, b, static_cast<float>(k) / panels);
                const Vector2z r = Vector2z::Lerp(a, b, static_cast<float>(k + 1) / panels);
                // Seen from outside: bottom left, bottom right, top right, top left.
                List<Vector3> corners{
                    {l.x, bottom, l.z}, {r.x, bottom, r.z}, {r.x, top, r.z}, {l.x, top, l.z}};
                const PanelType wanted =
                    ground && k == doorPanel ? PanelType::Door : PanelType::Window;
                // The type asked for need not be the type built: Wall is never asked for here, yet
                // it can come back, so the code below reads panel.type and not wanted.
                TesmoPanel panel(std::move(corners), Vector3::Zero(), wanted, ground);
                if (panel.type == PanelType::Wall) {
                    // The panel's texture coordinates are metres across and up the panel.
                    Mesh& wall = panel.wallMesh;
                    // Dividing by the panel's size brings the far corner of a 3.33 by 2.8 m panel
                    // to (1, 1). The lower limit keeps a panel of almost no size from dividing by
                    // zero.
                    const float across = std::max(std::hypot(r.x - l.x, r.z - l.z), 1e-3f);
                    const float up = std::max(top - bottom, 1e-3f);
                    for (Vector2& uv : wall.uv) uv = {uv.x / across, uv.y / up};
                    AppendMesh(out.plainWalls, wall);
                } else {
                    AppendMesh(out.walls, panel.wallMesh);
                }
                AppendMesh(out.windows, panel.windowMesh);
                AppendMesh(out.windowBoards, panel.windowBoardMesh);
                AppendMesh(out.doors, panel.doorMesh);
                if (panel.type == PanelType::Door) {
                    const Vector2z m = Vector2z::Lerp(l, r, 0.5f);
                    out.doorPositions.push_back({m.x, bottom, m.z});
                }
                ++out.panelCount;
            }
            bottom = top;
        }
    }
    for (Mesh* m : {&out.walls, &out.plainWalls, &out.windows, &out.windowBoards, &out.doors})
        m->RecalculateBounds();
    if (request.roof) {
        // The same height the storey loop ends on: base 0 with three default storeys gives 2.8 +
        // 2.5 * 2 = 7.8.
        float top = request.baseY + request.groundFloorHeight +
                    request.floorHeight * static_cast<float>(request.floors - 1);
        out.roof = Roof(print, top);
    }
    return out;
}

}  // namespace korvel::TesmoBuildingGen
