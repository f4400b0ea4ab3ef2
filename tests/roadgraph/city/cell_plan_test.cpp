/*
 * Follows a city cell from its road cycle to finished meshes. PlanCell insets the cycle, divides
 * the pieces into lots and plans buildings that refer to their lots by index; BuildBuilding then
 * turns one planned building into meshes, and MarkBuilt records the result in its lot. CellSurface
 * and CellKerb cover and edge the same pieces. Most expectations are relations between types or
 * sums worked out from the plan, so they hold whichever lots the seed produces.
 */
#include "roadgraph/city/cell_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "tests/designer/geometry/mesh_checks.h"
#include "tests/roadgraph/city/plan_checks.h"

using namespace korvel;
using namespace korvel::testing;

namespace {

// A 200 x 200 block listed counter-clockwise, its nodes at height 3.
const std::vector<Vector3> kCycle = {{0, 3, 0}, {200, 3, 0}, {200, 3, 200}, {0, 3, 200}};

// Stands in for the terrain: the same height at every point, so expected heights are this value
// plus a known offset.
HeightAt Flat(float y) {
    return [y](Vector2z) { return y; };
}

// The ground is at 3, matching the nodes of kCycle. Roads 12 wide take 6 off each side of the
// block, which leaves 188 x 188 to divide.
CellPlan Plan(int type, int seed = 0) {
    CellParameters p;
    p.buildingType = type;
    p.seedValue = seed;
    p.roadWidth = 12;
    return PlanCell(kCycle, p, Flat(3));
}

// Starts inside out so that the first Add sets both ends. With nothing added, lo stays at plus
// infinity and would pass a greater-than check, so callers first assert that there are buildings.
struct Range {
    float lo = std::numeric_limits<float>::infinity(), hi = -std::numeric_limits<float>::infinity();
    void Add(float v) { lo = std::min(lo, v), hi = std::max(hi, v); }
};

Range Heights(const CellPlan& plan) {
    Range r;
    for (const PlannedBuilding& b : plan.buildings) r.Add(b.height);
    return r;
}

double MeanLotArea(const CellPlan& plan) {
    double sum = 0;
    for (const TesmoLot& lot : plan.lots) {
        PlanPolygon flat;
        // Drops the height, so the area is measured in plan.
        for (Vector3 p : lot.lotPrint) flat.emplace_back(p.x, p.z);
        sum += PolygonArea(flat);
    }
    // The max avoids dividing by zero: a plan without lots gives 0.
    return sum / std::max(1, plan.lots.Count());
}

TEST(CellPlan, DowntownIsTallIndustrialLowAndWideResidentialSmall) {
    const CellPlan downtown = Plan(0), industrial = Plan(1), residential = Plan(2);
    for (const CellPlan* plan : {&downtown, &industrial, &residential}) {
        ASSERT_TRUE(plan->ok());
        ASSERT_FALSE(plan->buildings.empty());
    }
    // Even the shortest downtown building must exceed the tallest one of the other types;
    // comparing averages would let the ranges overlap.
    EXPECT_GT(Heights(downtown).lo, Heights(industrial).hi);
    EXPECT_GT(Heights(downtown).lo, Heights(residential).hi);
    EXPECT_LE(Heights(industrial).hi, 12.0f);
    EXPECT_GT(MeanLotArea(industrial), MeanLotArea(downtown));
    EXPECT_GT(MeanLotArea(downtown), MeanLotArea(residential));
}

TEST(CellPlan, StoreysFollowTheDegreeRange) {
    CellParameters p;
    p.buildingType = 0;
    // Equal ends leave the seed no choice of degree. For downtown, degree 4 means 12 storeys: one
    // ground floor and 11 upper floors, which the height below adds up.
    p.minDegree = p.maxDegree = 4;
    const CellPlan plan = PlanCell(kCycle, p, Flat(0));
    ASSERT_FALSE(plan.buildings.empty());
    for (const PlannedBuilding& b : plan.buildings) {
        EXPECT_EQ(b.floors, 12);
        EXPECT_FLOAT_EQ(b.height, StyleOf(0).groundFloorHeight + 11 * StyleOf(0).floorHeight);
    }
}

TEST(CellPlan, TheSeedGivesTheSameCellAgain) {
    const CellPlan a = Plan(2, 42), b = Plan(2, 42);
    // The counts are asserted first because the loops index both plans by the length of a.
    // Outlines are compared exactly, since the same seed must repeat the same arithmetic.
    ASSERT_EQ(a.lots.Count(), b.lots.Count());
    for (int i = 0; i < a.lots.Count(); ++i) EXPECT_EQ(a.lots[i].lotPrint, b.lots[i].lotPrint);
    ASSERT_EQ(a.buildings.size(), b.buildings.size());
    for (size_t i = 0; i < a.buildings.size(); ++i)
        EXPECT_EQ(a.buildings[i].floors, b.buildings[i].floors);
}

TEST(CellPlan, LotsCarryHeightsRoadSidesAndFront) {
    const CellPlan plan = Plan(0);
    for (const TesmoLot& lot : plan.lots) {
        // Planning a building does not fill its lot; the flag stays set until MarkBuilt clears it.
        EXPECT_TRUE(lot.empty);
        ASSERT_GE(lot.lotPrint.Count(), 3);
        for (Vector3 p : lot.lotPrint) EXPECT_FLOAT_EQ(p.y, 3);
        ASSERT_FALSE(lot.roadSides.empty());
        // Each road side is one straight edge, given by its two ends.
        for (const TesmoListWrapper& side : lot.roadSides) EXPECT_EQ(side.vectorList.Count(), 2);
        EXPECT_NEAR(lot.fwd.Magnitude(), 1, 1e-4);
        EXPECT_EQ(lot.fwd.y, 0);
    }
    for (const PlannedBuilding& b : plan.buildings) {
        // The index must be valid here, since it is how a building finds its way back to its lot.
        ASSERT_LT(b.lot, plan.lots.Count());
        EXPECT_FLOAT_EQ(b.baseY, 3);
    }
}

TEST(CellPlan, RefusedCycleMakesNothing) {
    const std::vector<Vector3> line = {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}};
    const CellPlan plan = PlanCell(line, CellParameters{}, Flat(0));
    EXPECT_EQ(plan.refusal, BlockRefusal::kNoArea);
    EXPECT_TRUE(plan.lots.empty());
    EXPECT_TRUE(plan.buildings.empty());
}

TEST(CellPlan, TinySegmentSizesAreBounded) {
    CellParameters p;
    p.minSegmentSize = 0.001f;
    p.maxSegmentSize = std::numeric_limits<float>::quiet_NaN();
    p.snapSize = -5;
    const CellParameters s = Sanitized(p);
    EXPECT_EQ(s.minSegmentSize, kMinLotFrontage);
    // NaN falls back to the minimum, which has itself been raised to the smallest frontage.
    // Comparing for equality also proves the NaN is gone, as NaN equals nothing.
    EXPECT_EQ(s.maxSegmentSize, kMinLotFrontage);
    EXPECT_EQ(s.snapSize, 0);
    // Takes the raw p, not s, so PlanCell has to bound the sizes itself or the lot count would run
    // away.
    const CellPlan plan = PlanCell(kCycle, p, Flat(0));
    ASSERT_TRUE(plan.ok());
    EXPECT_LE(plan.lots.Count(), kMaxLotsPerCell);
    EXPECT_FALSE(plan.lots.empty());
}

TEST(CellPlan, RoadHeightFollowsTheNearestRoad) {
    // The road along z = 0 climbs from 0 to 10 over 100 m, so halfway along it the height is 5.
    // The roads at x = 100 and x = 0 are level at 10 and 0.
    const std::vector<Vector3> sloped = {{0, 0, 0}, {100, 10, 0}, {100, 10, 100}, {0, 0, 100}};
    EXPECT_NEAR(RoadHeightAt(sloped, {50, 1}), 5, 1e-4);
    EXPECT_NEAR(RoadHeightAt(sloped, {99, 50}), 10, 1e-4);
    EXPECT_NEAR(RoadHeightAt(sloped, {1, 50}), 0, 1e-4);
}

TEST(CellSurface, CoversThePiecesFacingUp) {
    const CellPlan plan = Plan(0);
    const Mesh surface = CellSurface(plan.pieces, Flat(3), 0.05f);
    ASSERT_TRUE(surface.IsValid());
    EXPECT_NEAR(korvel::testing::Area(surface), TotalArea(plan.pieces), 1.0);
    // Together with the matching area, this rules out flipped triangles, which the area sum would
    // not notice.
    for (int t = 0; t < TriangleCount(surface); ++t) EXPECT_GT(TriangleCross(surface, t).y, 0);
    // The ground at 3 plus the lift of 0.05.
    for (Vector3 v : surface.vertices) EXPECT_FLOAT_EQ(v.y, 3.05f);
}

// The buildings of each type, checked against their plan.
TEST(BuildBuilding, EachTypeGetsItsWallsFacadeAndRoof) {
    for (int type : {0, 1, 2}) {
        const CellPlan plan = Plan(type);
        ASSERT_FALSE(plan.buildings.empty());
        const PlannedBuilding& b = plan.buildings.front();
        const BuildingMeshes m = BuildBuilding(b, type);
        const BuildingStyle& style = StyleOf(type);
        // The roof must end flush with the planned height in all three types, so no parapet or
        // other part may rise above it.
        const float top = b.baseY + b.height;
        EXPECT_NEAR(m.roof.bounds.max().y, top, 1e-3) << type;
        EXPECT_EQ(m.facade.has_value(), style.panelGround) << type;
        if (type == 1) {  // a plain hall
            EXPECT_NEAR(m.walls.bounds.min().y, b.baseY, 1e-3);
            EXPECT_NEAR(m.walls.bounds.max().y, top, 1e-3);
        }
        if (type == 0) {  // a tower on a panelled ground floor
            // The plain walls begin exactly where the panelled ground floor ends, so the two meet
            // without gap or overlap.
            EXPECT_NEAR(m.walls.bounds.min().y, b.baseY + style.groundFloorHeight, 1e-3);
            EXPECT_NEAR(m.facade->walls.bounds.max().y, b.baseY + style.groundFloorHeight, 1e-3);
        }
        if (type == 2) {  // panelled on every storey, no plain walls
            EXPECT_TRUE(m.walls.vertices.empty());
            EXPECT_NEAR(m.facade->walls.bounds.max().y, top, 1e-3);
        }
        if (m.facade) {
            ASSERT_FALSE(m.facade->doorPositions.empty());
            for (Vector3 d : m.facade->doorPositions) EXPECT_FLOAT_EQ(d.y, b.baseY);
        }
    }
}

TEST(BuildBuilding, MarkBuiltFillsTheLot) {
    CellPlan plan = Plan(2);
    const PlannedBuilding& b = plan.buildings.front();
    const BuildingMeshes m = BuildBuilding(b, 2);
    // A reference into the plan, since MarkBuilt changes the lot in place; this is why the plan is
    // not const here.
    TesmoLot& lot = plan.lots[b.lot];
    MarkBuilt(lot, b, m);
    EXPECT_FALSE(lot.empty);
    EXPECT_EQ(lot.footPrint.size(), b.footprint.size());
    EXPECT_TRUE(lot.useDoor);
    // A facade can have several doors; the lot keeps the first.
    EXPECT_EQ(lot.doorPos, m.facade->doorPositions.front());
}

}  // namespace

TEST(CellKerb, RingsThePiecesFacingOutFromTheGroundToTheSurface) {
    const CellPlan plan = Plan(2);
    const Mesh kerb = CellKerb(plan.pieces, Flat(3), 0.15f);
    ASSERT_TRUE(kerb.IsValid());
    std::size_t edges = 0;
    for (const PlanPolygon& piece : plan.pieces) edges += piece.size();
    // One upright quad, hence two triangles, for each edge of each piece.
    ASSERT_EQ(TriangleCount(kerb), static_cast<int>(2 * edges));
    EXPECT_NEAR(kerb.bounds.max().y, 3.15f, 1e-4);
    // The kerb reaches below the ground at 3, so no gap shows along its foot.
    EXPECT_LT(kerb.bounds.min().y, 3.0f);
    // Every face looks away from its piece: the front side of a triangle (clockwise corners)
    // is outside the block.
    const PlanPolygon& piece = plan.pieces.front();
    Vector2z centre;
    for (Vector2z q : piece) {
        centre.x += q.x / static_cast<float>(piece.size());
        centre.z += q.z / static_cast<float>(piece.size());
    }
    // The first piece's triangles come first in the mesh, two per edge, so this range stays with
    // the piece whose centre was taken. For a square from 6 to 194 the centre is (100, 100); a
    // face at x = 194 looking towards +x gives a positive product, and one turned inwards a
    // negative one.
    for (int t = 0; t < 2 * static_cast<int>(piece.size()); ++t) {
        const Vector3 n = TriangleCross(kerb, t);
        const Vector3 corner = kerb.vertices[static_cast<std::size_t>(kerb.triangles[3 * t])];
        EXPECT_GT(n.x * (corner.x - centre.x) + n.z * (corner.z - centre.z), 0) << t;
    }
}
