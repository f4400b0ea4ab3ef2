#include "roadgraph/city/tesmo_building_gen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/designer/geometry/mesh_checks.h"

using namespace korvel;
using namespace korvel::testing;

namespace {

// 12 x 8, counter-clockwise in the plan; its front faces -z (the edge along z = 0).
const PlanPolygon kHouse = {{0, 0}, {12, 0}, {12, 8}, {0, 8}};

TesmoBuildingGen::FacadeRequest House(int floors) {
    TesmoBuildingGen::FacadeRequest r;
    r.footprint = kHouse;
    r.baseY = 1;
    r.floors = floors;
    r.groundFloorHeight = 3;
    r.floorHeight = 2.5f;
    r.front = {0, -1};
    return r;
}

TEST(TesmoBuildingGen, WallsAreCutIntoPanelsPerStorey) {
    const auto f = TesmoBuildingGen::BuildFacade(House(3));
    ASSERT_TRUE(f.has_value());
    // 12 m walls make 3 panels, 8 m walls 2: 10 per storey.
    EXPECT_EQ(f->panelCount, 30);
    EXPECT_NEAR(f->walls.bounds.min().y, 1, 1e-4);
    EXPECT_NEAR(f->walls.bounds.max().y, 1 + 3 + 2 * 2.5f, 1e-4);
    EXPECT_NEAR(f->roof.bounds.min().y, 9, 1e-4);
    EXPECT_NEAR(korvel::testing::Area(f->roof), 96, 1e-2);
    for (int t = 0; t < TriangleCount(f->roof); ++t) EXPECT_GT(TriangleCross(f->roof, t).y, 0);
    EXPECT_TRUE(f->walls.IsValid() && f->windows.IsValid() && f->windowBoards.IsValid() &&
                f->doors.IsValid());
}

TEST(TesmoBuildingGen, DoorsOnTheGroundFloorFrontWindowsAbove) {
    const auto f = TesmoBuildingGen::BuildFacade(House(2));
    ASSERT_TRUE(f.has_value());
    ASSERT_EQ(f->doorPositions.size(), 1u);
    EXPECT_NEAR(f->doorPositions[0].x, 6, 1e-4) << "the middle panel of the front wall";
    EXPECT_NEAR(f->doorPositions[0].z, 0, 1e-4);
    EXPECT_NEAR(f->doorPositions[0].y, 1, 1e-4);
    for (Vector3 v : f->doors.vertices) EXPECT_LT(v.y, 1 + 3);
    // No glass on the ground floor: ground windows are left as wall.
    ASSERT_FALSE(f->windows.vertices.empty());
    for (Vector3 v : f->windows.vertices) EXPECT_GT(v.y, 1 + 3);
    // 10 panels upstairs, each with a pane of two triangles.
    EXPECT_EQ(TriangleCount(f->windows), 20);
}

// A one-storey house has no window openings (ground-floor windows stay wall), so its plain
// panels carry the window texture: each maps the whole texture once, and every side shows it.
TEST(TesmoBuildingGen, PlainGroundPanelsMapTheWindowTextureOncePerPanelOnEverySide) {
    const auto f = TesmoBuildingGen::BuildFacade(House(1));
    ASSERT_TRUE(f.has_value());
    EXPECT_TRUE(f->windows.vertices.empty());
    // 10 panels, one of them the door: 9 plain ones of two triangles each.
    EXPECT_EQ(TriangleCount(f->plainWalls), 18);
    ASSERT_EQ(f->plainWalls.uv.size(), f->plainWalls.vertices.size());
    EXPECT_TRUE(f->plainWalls.IsValid());
    for (Vector2 uv : f->plainWalls.uv) {
        EXPECT_TRUE(std::fabs(uv.x) < 1e-4f || std::fabs(uv.x - 1) < 1e-4f) << uv.x;
        EXPECT_TRUE(std::fabs(uv.y) < 1e-4f || std::fabs(uv.y - 1) < 1e-4f) << uv.y;
    }
    // Every side of the footprint (z = 0 front, x = 12, z = 8, x = 0) has plain panels on it.
    int sides[4] = {};
    for (Vector3 v : f->plainWalls.vertices) {
        sides[0] += std::fabs(v.z) < 1e-4f;
        sides[1] += std::fabs(v.x - 12) < 1e-4f;
        sides[2] += std::fabs(v.z - 8) < 1e-4f;
        sides[3] += std::fabs(v.x) < 1e-4f;
    }
    for (int side : sides) EXPECT_GT(side, 0);
    // The door panel keeps its opening in the walls mesh.
    EXPECT_FALSE(f->walls.vertices.empty());
    EXPECT_FALSE(f->doors.vertices.empty());
}

TEST(TesmoBuildingGen, GlassFacesOutOfTheBuilding) {
    const auto f = TesmoBuildingGen::BuildFacade(House(2));
    ASSERT_TRUE(f.has_value());
    const Vector3 centre{6, 0, 4};
    for (int t = 0; t < TriangleCount(f->windows); ++t) {
        Vector3 out = TriangleCentroid(f->windows, t) - centre;
        out.y = 0;
        EXPECT_GT(Dot(TriangleCross(f->windows, t), out), 0) << t;
    }
}

TEST(TesmoBuildingGen, UnusableRequestsAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const PlanPolygon clockwise = {{0, 0}, {0, 8}, {12, 8}, {12, 0}};
    const PlanPolygon two = {{0, 0}, {12, 0}};
    const PlanPolygon bowTie = {{0, 0}, {12, 8}, {12, 0}, {0, 8}};
    auto with = [](PlanPolygon const& p) {
        auto r = House(2);
        r.footprint = p;
        return r;
    };
    auto noFloors = House(0);
    auto badHeight = House(2);
    badHeight.floorHeight = nan;
    auto flatStorey = House(2);
    flatStorey.groundFloorHeight = 0;
    for (const auto& r :
         {with(clockwise), with(two), with(bowTie), noFloors, badHeight, flatStorey})
        EXPECT_FALSE(TesmoBuildingGen::BuildFacade(r).has_value());
}

}  // namespace
