/*
 * Turns a road cycle into lots and building plans, and those plans into meshes. PlanCell insets
 * the block, cuts it into lots and draws storeys from the same random stream the lot cutting uses,
 * so the order of pieces and lots affects every later draw. CellSurface and CellKerb work from the
 * pieces alone; given the same height function and lift, the kerb's top edge meets the surface's
 * rim. BuildBuilding needs only a planned building and its type, and MarkBuilt runs after it
 * because the door position comes from the finished meshes.
 */
#include "roadgraph/city/cell_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "designer/geometry/building_extrusion.h"
#include "designer/geometry/ear_clipper.h"
#include "roadgraph/city/city_random.h"
#include "roadgraph/city/clipper_paths.h"
#include "roadgraph/city/facade_walls.h"
#include "roadgraph/city/lot_subdivision.h"

namespace korvel {

namespace {

constexpr float kMinFootprintArea = 4.0f;  // square metres; a smaller building is left out
constexpr double kFootprintClean = 0.05;   // metres: points this close to a line merge

constexpr float kKerbFoot = 0.05f;  // metres the kerb reaches below the road surface
constexpr float kWindowBay = 3.2f;  // metres: the width of one window of a plain wall

// The upper limit refuses finite but enormous sizes along with NaN and infinity.
bool Sane(float v, float lo) {
    return std::isfinite(v) && v >= lo && v <= kMaxPlanCoordinate;
}

Vector3 At(Vector2z p, const HeightAt& height) {
    return {p.x, height(p), p.z};
}

List<Vector3> Lift(const PlanPolygon& polygon, const HeightAt& height) {
    List<Vector3> out;
    out.reserve(polygon.size());
    for (Vector2z p : polygon) out.push_back(At(p, height));
    return out;
}

// The lot outline moved in by the setback; the largest piece, or nothing.
PlanPolygon Footprint(const PlanPolygon& lot, float setback) {
    ClipperLib::ClipperOffset offset;
    offset.AddPath(ClipperPaths::ToPath(lot), ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    ClipperLib::Paths out;
    // A negative offset shrinks the outline, in the scaled units the clipper paths use. With a 3 m
    // setback a lot 10 m wide keeps 4 m, and one 6 m wide or less vanishes.
    offset.Execute(out, -setback * ClipperPaths::kScale);
    ClipperLib::CleanPolygons(out, kFootprintClean * ClipperPaths::kScale);
    std::vector<PlanPolygon> pieces = ClipperPaths::Outers(out, kMinFootprintArea);
    // Shrinking can split a lot at a narrow neck; only the first piece is considered, and a
    // degenerate or self-touching one counts as no footprint.
    if (pieces.empty() || pieces.front().size() < 3 || TouchesItself(pieces.front())) return {};
    return std::move(pieces.front());
}

}  // namespace

CellParameters Sanitized(const CellParameters& p) {
    const CellParameters d;
    CellParameters s = p;
    if (!Sane(s.roadWidth, 0)) s.roadWidth = d.roadWidth;
    // minSegmentSize is settled first because the next two sizes are bounded by it. A value of 1
    // is raised to 4, while NaN or a negative value falls back to the default of 20.
    if (!Sane(s.minSegmentSize, kMinLotFrontage))
        s.minSegmentSize = Sane(s.minSegmentSize, 0) ? kMinLotFrontage : d.minSegmentSize;
    // An unusable maximum becomes the minimum, not the default, which could lie below a large
    // minimum.
    if (!Sane(s.maxSegmentSize, s.minSegmentSize)) s.maxSegmentSize = s.minSegmentSize;
    if (!std::isfinite(s.snapSize)) s.snapSize = d.snapSize;
    s.snapSize = std::clamp(s.snapSize, 0.0f, s.minSegmentSize);
    s.minDegree = std::max(s.minDegree, 1);
    s.maxDegree = std::max(s.maxDegree, s.minDegree);
    s.lotDeviance =
        std::isfinite(s.lotDeviance) ? std::clamp(s.lotDeviance, 0.0f, 1.0f) : d.lotDeviance;
    if (!Sane(s.edgeOffset, 0)) s.edgeOffset = 0;
    return s;
}

float RoadHeightAt(std::span<const Vector3> cycle, Vector2z p) {
    if (cycle.empty()) return 0;
    float best = std::numeric_limits<float>::infinity();
    float y = cycle[0].y;
    const std::size_t n = cycle.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 a = cycle[i], b = cycle[(i + 1) % n];
        const float dist = DistanceToSegment(p, Vector2z(a), Vector2z(b));
        // Of several equally near roads, as at a shared node, the first in the cycle wins.
        if (dist >= best) continue;
        best = dist;
        const float dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
        // The position of p projected onto the road, held between its ends; a zero-length road
        // takes 0 to avoid dividing by zero. From height 2 at x = 0 to height 4 at x = 10, a point
        // at x = 2.5 gives t = 0.25 and height 2.5.
        const float t =
            len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / len2, 0.0f, 1.0f) : 0;
        y = a.y + (b.y - a.y) * t;
    }
    return y;
}

CellPlan PlanCell(std::span<const Vector3> cycle, const CellParameters& parameters,
                  const HeightAt& height) {
    CellPlan plan;
    const CellParameters p = Sanitized(parameters);
    BlockInset inset = InsetBlock(cycle, p.roadWidth);
    plan.refusal = inset.refusal;
    if (!inset.ok()) return plan;
    plan.pieces = std::move(inset.pieces);

    const BuildingStyle& style = StyleOf(p.buildingType);
    LotRules rules;
    // The floor is applied again after scaling: a Residential segment size of 4 scales to 3 and is
    // raised back to 4. The maximum and the depth are then kept at or above this frontage.
    rules.minFrontage = std::max(p.minSegmentSize * style.frontageFactor, kMinLotFrontage);
    rules.maxFrontage = std::max(p.maxSegmentSize * style.frontageFactor, rules.minFrontage);
    rules.maxDepth = std::max(style.maxDepth, rules.minFrontage);
    rules.snapSize = p.snapSize;
    rules.deviance = p.lotDeviance;
    CityRandom random(p.seedValue);

    // Lots start edgeOffset metres back from the block's edge: the pavement.
    std::vector<PlanPolygon> lotPieces = plan.pieces;
    // The inset takes half the width off each side, hence the doubling: a 24 m road with a 3 m
    // offset is inset as 30 m, moving the edge from 12 m to 15 m. If that leaves nothing, the cell
    // keeps its surface pieces but gets no lots.
    if (p.edgeOffset > 0) lotPieces = InsetBlock(cycle, p.roadWidth + 2 * p.edgeOffset).pieces;
    for (const PlanPolygon& piece : lotPieces) {
        for (PlannedLot& lot : SubdivideLots(piece, rules, random)) {
            if (plan.lots.Count() >= kMaxLotsPerCell) break;
            List<TesmoListWrapper> sides;
            for (const auto& [a, b] : lot.roadSides)
                sides.emplace_back(List<Vector3>{At(a, height), At(b, height)});
            // The lot goes in before its footprint is known and is taken out again if none fits,
            // so lots and buildings stay paired one to one, in the same order.
            plan.lots.emplace_back(Lift(lot.print, height), std::move(sides),
                                   Vector3{lot.front.x, 0, lot.front.z});

            PlannedBuilding building;
            building.lot = plan.lots.Count() - 1;
            building.front = lot.front;
            building.footprint = Footprint(lot.print, style.setback);
            if (building.footprint.empty()) {
                // Too small to build on: the ground stays pavement, not an empty lot.
                plan.lots.pop_back();
                // Leaves before the storey draw, so a lot that cannot be built on uses up no
                // number for its storeys.
                continue;
            }
            // With the lowest corner as base, walls on a slope sink into the ground on the high
            // side instead of hanging above it on the low side.
            building.baseY = std::numeric_limits<float>::infinity();
            for (Vector2z q : building.footprint)
                building.baseY = std::min(building.baseY, height(q));
            // The draw is made first and bounded afterwards. With degrees 2 to 8, Downtown draws 6
            // to 24 storeys, while Industrial draws 2 to 8 and always ends at its limit of 2.
            building.floors = std::clamp(random.RangeInclusive(p.minDegree * style.floorFactor,
                                                               p.maxDegree * style.floorFactor),
                                         1, style.maxFloors);
            // The ground floor has its own height: six Downtown storeys make 4 + 5 * 3.5 = 21.5 m.
            building.height = style.groundFloorHeight +
                              style.floorHeight * static_cast<float>(building.floors - 1);
            plan.buildings.push_back(std::move(building));
        }
    }
    return plan;
}

Mesh CellSurface(const std::vector<PlanPolygon>& pieces, const HeightAt& height, float lift) {
    Mesh surface;
    surface.name = "Cell";
    for (const PlanPolygon& piece : pieces) {
        if (piece.size() < 3) continue;
        // Triangulation indices count from 0 within each piece, so they are shifted past the
        // vertices of earlier pieces.
        const int base = static_cast<int>(surface.vertices.size());
        for (Vector2z q : piece) {
            surface.vertices.push_back({q.x, height(q) + lift, q.z});
            surface.uv.push_back({q.x, q.z});
        }
        for (int i : EarClipper::Triangulate(piece)) surface.triangles.push_back(base + i);
    }
    surface.RecalculateBounds();
    surface.RecalculateNormals();
    return surface;
}

Mesh CellKerb(const std::vector<PlanPolygon>& pieces, const HeightAt& height, float lift) {
    Mesh kerb;
    kerb.name = "Kerb";
    for (const PlanPolygon& piece : pieces) {
        if (piece.size() < 3) continue;
        // Each edge drops from the surface to just below the ground, facing out of the piece.
        const std::size_t n = piece.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Vector2z a = piece[i], b = piece[(i + 1) % n];
            // Each edge has four vertices of its own, so the texture can restart at 0 on every
            // edge.
            const int k = static_cast<int>(kerb.vertices.size());
            const float along = Distance(Vector3{a.x, 0, a.z}, Vector3{b.x, 0, b.z});
            kerb.vertices.push_back({a.x, height(a) - kKerbFoot, a.z});
            kerb.vertices.push_back({a.x, height(a) + lift, a.z});
            kerb.vertices.push_back({b.x, height(b) + lift, b.z});
            kerb.vertices.push_back({b.x, height(b) - kKerbFoot, b.z});
            kerb.uv.insert(kerb.uv.end(), {{0, 0}, {0, lift}, {along, lift}, {along, 0}});
            // This winding faces outwards only for counter-clockwise pieces; a clockwise piece
            // would turn its kerb inwards.
            kerb.triangles.insert(kerb.triangles.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
        }
    }
    kerb.RecalculateBounds();
    kerb.RecalculateNormals();
    return kerb;
}

BuildingMeshes BuildBuilding(const PlannedBuilding& building, int buildingType) {
    BuildingMeshes out;
    const BuildingStyle& style = StyleOf(buildingType);
    const PlanPolygon& print = building.footprint;
    auto extrude = [&](float baseY, float height) {
        List<Vector3> ring;
        for (Vector2z q : print) ring.push_back({q.x, baseY, q.z});
        TesmoBuildGen gen;
        // If the extrusion fails, walls and roof stay as they were.
        if (gen.ExtrudePrint(std::move(ring), height)) {
            out.walls = BayWalls(gen.WallMesh(), baseY, style.floorHeight, kWindowBay);
            out.roof = gen.RoofMesh();
        }
    };
    if (style.panelGround) {
        TesmoBuildingGen::FacadeRequest request;
        request.footprint = print;
        request.baseY = building.baseY;
        request.groundFloorHeight = style.groundFloorHeight;
        request.floorHeight = style.floorHeight;
        request.floors = style.panelFloors ? building.floors : 1;
        request.front = building.front;
        // The facade supplies the roof only when nothing is extruded above it; otherwise the tower
        // brings its own.
        request.roof = style.panelFloors || building.floors == 1;
        out.facade = TesmoBuildingGen::BuildFacade(request);
    }
    if (out.facade && !out.facade->roof.vertices.empty()) out.roof = std::move(out.facade->roof);
    // Without a facade the whole building is extruded plain. A 21.5 m Downtown tower with one is
    // extruded from 4 m above its base for the remaining 17.5 m.
    if (!out.facade)
        extrude(building.baseY, building.height);
    else if (!style.panelFloors && building.floors > 1)
        extrude(building.baseY + style.groundFloorHeight,
                building.height - style.groundFloorHeight);
    return out;
}

void MarkBuilt(TesmoLot& lot, const PlannedBuilding& building, const BuildingMeshes& meshes) {
    lot.empty = false;
    // Cleared first, so marking a lot again replaces its footprint instead of adding to it.
    lot.footPrint.clear();
    for (Vector2z q : building.footprint) lot.footPrint.push_back({q.x, building.baseY, q.z});
    lot.useDoor = meshes.facade && !meshes.facade->doorPositions.empty();
    lot.doorPos = lot.useDoor ? meshes.facade->doorPositions.front() : Vector3{};
}

}  // namespace korvel
