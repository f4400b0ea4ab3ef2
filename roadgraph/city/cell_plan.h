// One city block from its road cycle to its buildings, as plain data: the buildable pieces
// (InsetBlock), the lots (SubdivideLots, as TesmoLot records), and the building planned on
// each lot. Everything is drawn from one random stream seeded with the cell's seedValue, so a
// cell regenerated with the same cycle and parameters comes out the same.
//
// The parameters: buildingType picks the style (building_style.h); roadWidth is taken off
// along every road of the cycle; minSegmentSize / maxSegmentSize bound the lot frontage and
// snapSize the cut positions; lotDeviance how far cuts stray from the middle; edgeOffset
// the pavement between road and lots; minDegree / maxDegree bound the number of storeys, scaled by
// the style. growthRate and connectivity describe secondary streets, which this generator
// does not grow: they are kept on the cell and shown by the designer.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "designer/geometry/city_records.h"
#include "designer/geometry/plan_polygon.h"
#include "engine/core/list.h"
#include "engine/mesh/mesh.h"
#include "roadgraph/city/block_inset.h"
#include "roadgraph/city/building_style.h"
#include "roadgraph/city/tesmo_building_gen.h"

namespace korvel {

struct CellParameters {
    int buildingType = 0;  // 0 Downtown, 1 Industrial, 2 Residential
    float growthRate = 0;
    float roadWidth = 24;
    int seedValue = 0;
    int minDegree = 2;
    int maxDegree = 8;
    float minSegmentSize = 20;
    float maxSegmentSize = 20;
    float snapSize = 12;
    float connectivity = 0.5f;
    // From the graph: how far lot cuts stray from the middle of their part (0..1), and the
    // metres of pavement kept free between the road and the lots.
    float lotDeviance = 0.5f;
    float edgeOffset = 0;
};

// The smallest lot frontage, metres, whatever the segment sizes say, and the most lots one
// cell makes: bounds that keep a mistyped parameter from filling a block with millions.
inline constexpr float kMinLotFrontage = 4.0f;
inline constexpr int kMaxLotsPerCell = 2048;

// The parameters made usable: non-finite or too small sizes replaced by the defaults or the
// bounds above, minDegree at least 1, maxDegree at least minDegree, maxSegmentSize at least
// minSegmentSize, snapSize within 0 .. minSegmentSize.
CellParameters Sanitized(const CellParameters& p);

// Ground height at a plan position.
using HeightAt = std::function<float(Vector2z)>;

// The height of the cycle's roads nearest to p, interpolated along the nearest road.
float RoadHeightAt(std::span<const Vector3> cycle, Vector2z p);

struct PlannedBuilding {
    int lot = 0;            // index into CellPlan::lots
    PlanPolygon footprint;  // counter-clockwise in the plan
    float baseY = 0;        // the lowest ground under the footprint
    int floors = 1;
    float height = 0;  // metres from baseY to the roof
    Vector2z front;    // the lot's front: doors go on the walls facing it
};

struct CellPlan {
    BlockRefusal refusal = BlockRefusal::kNone;
    std::vector<PlanPolygon> pieces;
    List<TesmoLot> lots;  // lotPrint, roadSides and fwd set; empty until a building stands
    std::vector<PlannedBuilding> buildings;

    bool ok() const { return refusal == BlockRefusal::kNone; }
};

CellPlan PlanCell(std::span<const Vector3> cycle, const CellParameters& parameters,
                  const HeightAt& height);

// The block's surface: every piece triangulated, lifted `lift` metres above the ground,
// texture coordinates in metres. Faces up.
Mesh CellSurface(const std::vector<PlanPolygon>& pieces, const HeightAt& height, float lift);
// The kerb round the same pieces: from `lift` above the ground to just below it, facing out.
Mesh CellKerb(const std::vector<PlanPolygon>& pieces, const HeightAt& height, float lift);

// The meshes of one planned building. Plain walls (extruded, with the building materials and
// a collider) and their roof come from TesmoBuildGen; facades from TesmoBuildingGen: a
// Downtown tower stands on a panelled ground floor, a Residential house is panelled on every
// storey, an Industrial hall is plain.
struct BuildingMeshes {
    Mesh walls;  // plain extruded walls (none for a house panelled throughout)
    Mesh roof;   // the building's roof, whichever part made it
    std::optional<FacadeMeshes> facade;  // its roof moved to `roof`
};
BuildingMeshes BuildBuilding(const PlannedBuilding& building, int buildingType);

// The lot once its building stands: no longer empty, its footPrint the building's, and the
// first door (if any) as doorPos.
void MarkBuilt(TesmoLot& lot, const PlannedBuilding& building, const BuildingMeshes& meshes);

}  // namespace korvel
