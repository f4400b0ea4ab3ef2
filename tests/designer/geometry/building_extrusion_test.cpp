/*
 * Extrudes footprints into a wall mesh and a roof mesh and checks the result mostly by geometry,
 * so that another valid triangulation would still pass. ExpectClosedBuilding carries most of that
 * work: it steps off each wall face and asks InsidePrint which side it landed on, then checks the
 * roof's facing and total area. It suits simple outlines only, so the degenerate footprints are
 * held to counts, validity and finite values instead. A refused footprint must leave the meshes,
 * footprint and height of the previous build in place.
 */
#include "designer/geometry/building_extrusion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "tests/designer/geometry/mesh_checks.h"

using namespace korvel;
using namespace korvel::testing;

namespace {

// Listed clockwise in a plan with x to the right and z up the page.
const List<Vector3> kSquare = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}};
// An L of area 75: the square less its top right quarter.
const List<Vector3> kEll = {{0, 0, 0}, {0, 0, 10}, {5, 0, 10}, {5, 0, 5}, {10, 0, 5}, {10, 0, 0}};

// Takes its list by value, so the shared constant passed in keeps its own order.
List<Vector3> Reversed(List<Vector3> print) {
    std::reverse(print.begin(), print.end());
    return print;
}

// Even-odd test in the (x, z) plan.
bool InsidePrint(const List<Vector3>& print, float x, float z) {
    bool inside = false;
    // j trails i by one and starts at the last point, so the closing edge is tested too.
    for (size_t i = 0, j = print.size() - 1; i < print.size(); j = i++) {
        const Vector3 &a = print[i], &b = print[j];
        // An edge counts only when its ends lie on different sides of z, which also keeps the
        // division from meeting equal z values. For (5, 5) in kSquare the edges at x = 0 and x =
        // 10 both span z = 5, but only the second lies to the right, so one toggle leaves the
        // point inside.
        if ((a.z > z) != (b.z > z) && x < (b.x - a.x) * (z - a.z) / (b.z - a.z) + a.x)
            inside = !inside;
    }
    return inside;
}

// Every wall face has the footprint's inside just behind it and the outside just in front,
// and the roof covers `area` with every triangle facing up.
void ExpectClosedBuilding(const TesmoBuildGen& b, float area) {
    // The ASSERTs here leave only this helper; the calling test carries on.
    const Mesh& walls = b.WallMesh();
    const Mesh& roof = b.RoofMesh();
    ASSERT_TRUE(walls.IsValid());
    ASSERT_TRUE(roof.IsValid());
    for (int t = 0; t < TriangleCount(walls); ++t) {
        Vector3 n = TriangleCross(walls, t).Normalized();
        Vector3 mid = TriangleCentroid(walls, t);
        EXPECT_NEAR(n.y, 0, 1e-4f);
        // The centroid of a wall triangle lies a third or two thirds of the way along its edge, so
        // a 1 cm step stays well clear of the corners.
        Vector3 front = mid + 0.01f * n, back = mid - 0.01f * n;
        EXPECT_FALSE(InsidePrint(b.FootPrint(), front.x, front.z)) << "wall triangle " << t;
        EXPECT_TRUE(InsidePrint(b.FootPrint(), back.x, back.z)) << "wall triangle " << t;
    }
    for (int t = 0; t < TriangleCount(roof); ++t)
        EXPECT_GE(TriangleCross(roof, t).y, 0) << "roof triangle " << t;  // slivers are 0
    // Facing alone would pass a roof with a triangle missing; the summed area shows a gap or an
    // overlap.
    EXPECT_NEAR(Area(roof), area, 1e-3f);
}

}  // namespace

TEST(TesmoBuildGen, SquareFootprintGivesFourWallsAndATwoTriangleRoof) {
    TesmoBuildGen b;
    ASSERT_TRUE(b.ExtrudePrint(kSquare, 20));
    EXPECT_FLOAT_EQ(b.buildHeight, 20);
    const Mesh& walls = b.WallMesh();
    ASSERT_EQ(walls.vertices.size(), 10u);
    ASSERT_EQ(TriangleCount(walls), 8);
    // Corner i owns vertices 2i (ground) and 2i + 1 (top). Triangle 0, 2, 1 thus runs (0,0,0),
    // (0,0,10), (0,20,0), whose cross product points to -x, out of the square.
    EXPECT_EQ(walls.triangles[0], 0);
    EXPECT_EQ(walls.triangles[1], 2);
    EXPECT_EQ(walls.triangles[2], 1);
    // The first corner is repeated as a closing pair, giving 2 * (4 + 1) = 10 vertices. Vertex 0
    // therefore belongs to the first wall alone and its normal is exactly Left.
    EXPECT_EQ(walls.vertices[8], kSquare[0]);
    EXPECT_EQ(walls.vertices[9], (Vector3{0, 20, 0}));
    EXPECT_NEAR(Area(walls), 4 * 10 * 20, 1e-2f);
    EXPECT_TRUE(ApproxEqual(walls.normals[0], Vector3::Left(), 1e-4f));

    const Mesh& roof = b.RoofMesh();
    ASSERT_EQ(roof.vertices.size(), 4u);
    EXPECT_EQ(TriangleCount(roof), 2);
    for (Vector3 v : roof.vertices) EXPECT_FLOAT_EQ(v.y, 20);
    for (size_t i = 0; i < roof.vertices.size(); ++i) {
        // Roof texture coordinates are the plan position itself, x and z, unscaled.
        EXPECT_FLOAT_EQ(roof.uv[i].x, roof.vertices[i].x);
        EXPECT_FLOAT_EQ(roof.uv[i].y, roof.vertices[i].z);
    }
    EXPECT_TRUE(ApproxEqual(roof.normals[0], Vector3::Up(), 1e-4f));
    EXPECT_TRUE(ApproxEqual(roof.bounds.center, {5, 20, 5}));
    ExpectClosedBuilding(b, 100);
}

TEST(TesmoBuildGen, RoofOnASlopeIsFlatAtTheHighestPointPlusTheHeight) {
    List<Vector3> slope = {{0, 0, 0}, {0, 2, 10}, {10, 4, 10}, {10, 2, 0}};
    TesmoBuildGen b;
    ASSERT_TRUE(b.ExtrudePrint(slope, 10));
    const Mesh& walls = b.WallMesh();
    // The highest corner is at 4, so with height 10 every top is at 14 while each wall's foot
    // stays on its own ground point.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(walls.vertices[2 * i], slope[i]);
        EXPECT_FLOAT_EQ(walls.vertices[2 * i + 1].y, 14);
    }
    EXPECT_FLOAT_EQ(walls.vertices[1].y - walls.vertices[0].y, 14);  // low corner: tallest wall
    EXPECT_FLOAT_EQ(walls.vertices[5].y - walls.vertices[4].y, 10);
    for (Vector3 v : b.RoofMesh().vertices) EXPECT_FLOAT_EQ(v.y, 14);
    ExpectClosedBuilding(b, 100);
}

TEST(TesmoBuildGen, WallTextureRepeatsMirroredEveryOtherFace) {
    List<Vector3> pentagon = {{0, 0, 0}, {0, 0, 10}, {6, 0, 14}, {12, 0, 10}, {12, 0, 0}};
    TesmoBuildGen b;
    ASSERT_TRUE(b.ExtrudePrint(pentagon, 5));
    // u alternates 1, 0 from corner to corner. With five walls the closing pair ends on u = 0
    // where the first pair has u = 1, so the two cannot share vertices although they stand at the
    // same place.
    const std::vector<Vector2> expected = {{1, 0}, {1, 1}, {0, 0}, {0, 1}, {1, 0}, {1, 1},
                                           {0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 0}, {0, 1}};
    EXPECT_EQ(b.WallMesh().uv, expected);
    EXPECT_EQ(TriangleCount(b.RoofMesh()), 3);
    // A 12 by 10 rectangle plus a gable triangle 4 deep: 120 + 24 = 144.
    ExpectClosedBuilding(b, 12 * 10 + 12 * 4 / 2.0f);
}

TEST(TesmoBuildGen, EitherWindingGivesOutwardWallsAndAFullRoof) {
    struct Case {
        const char* name;
        List<Vector3> print;
        float area;
    };
    const Case cases[] = {
        {"square clockwise", kSquare, 100},
        {"square counter-clockwise", Reversed(kSquare), 100},
        {"L clockwise", kEll, 75},
        {"L counter-clockwise", Reversed(kEll), 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TesmoBuildGen b;
        ASSERT_TRUE(b.ExtrudePrint(c.print, 8));
        // A simple polygon of n corners splits into n - 2 triangles: 2 for the square, 4 for the
        // L.
        EXPECT_EQ(TriangleCount(b.RoofMesh()), c.print.Count() - 2);
        ExpectClosedBuilding(b, c.area);
    }
}

TEST(TesmoBuildGen, RefusedFootprintLeavesEverythingAsItWas) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    TesmoBuildGen b;
    ASSERT_TRUE(b.ExtrudePrint(kSquare, 20));
    // These are copies; references would follow b and compare its meshes with themselves.
    const Mesh walls = b.WallMesh();
    const Mesh roof = b.RoofMesh();

    struct Case {
        const char* name;
        List<Vector3> print;
        float height;
    };
    const Case cases[] = {
        {"no points", {}, 5},
        {"two points", {{0, 0, 0}, {1, 0, 0}}, 5},
        {"NaN x", {{0, 0, 0}, {nan, 0, 10}, {10, 0, 10}}, 5},
        {"infinite y", {{0, 0, 0}, {0, inf, 10}, {10, 0, 10}}, 5},
        {"NaN height", kSquare, nan},
    };
    // One builder goes through all the cases, so each refusal is measured against the same first
    // build.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(b.ExtrudePrint(c.print, c.height));
        EXPECT_EQ(b.WallMesh().vertices, walls.vertices);
        EXPECT_EQ(b.WallMesh().version, walls.version);
        EXPECT_EQ(b.RoofMesh().triangles, roof.triangles);
        EXPECT_EQ(b.FootPrint(), kSquare);
        EXPECT_FLOAT_EQ(b.buildHeight, 20);
    }
}

TEST(TesmoBuildGen, DegenerateFootprintsBuildValidMeshes) {
    struct Case {
        const char* name;
        List<Vector3> print;
    };
    const Case cases[] = {
        {"all on one line", {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {20, 0, 0}}},
        {"collinear corner", {{0, 0, 0}, {0, 0, 5}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}}},
        {"duplicate points",
         {{0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 10}, {10, 0, 0}}},
        {"all one point", {{3, 1, 3}, {3, 1, 3}, {3, 1, 3}}},
        // Two squares meeting at one corner, and a crossing bow tie.
        {"self-touching",
         {{0, 0, 0},
          {0, 0, 5},
          {5, 0, 5},
          {5, 0, 10},
          {10, 0, 10},
          {10, 0, 5},
          {5, 0, 5},
          {5, 0, 0}}},
        {"bow tie", {{0, 0, 0}, {10, 0, 10}, {10, 0, 0}, {0, 0, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TesmoBuildGen b;
        ASSERT_TRUE(b.ExtrudePrint(c.print, 6));
        const Mesh& walls = b.WallMesh();
        const Mesh& roof = b.RoofMesh();
        // Points are not merged for the walls: the six-point print with duplicates still gives 14
        // vertices and 12 triangles, some of them without area.
        EXPECT_EQ(walls.vertices.size(), 2 * (c.print.size() + 1));
        EXPECT_EQ(TriangleCount(walls), 2 * c.print.Count());
        EXPECT_TRUE(walls.IsValid());
        EXPECT_TRUE(roof.IsValid());
        EXPECT_TRUE(AllFinite(walls) && AllFinite(roof));
        EXPECT_GE(TriangleCount(roof), 1);
        // The roof may come out with fewer triangles than n - 2, but never none. Three equal
        // points leave no room between the bounds, so exactly one triangle is expected.
        EXPECT_LE(TriangleCount(roof), c.print.Count() - 2);
    }
}

TEST(TesmoBuildGen, CollinearAndDuplicatePointsStillCoverTheWholeRoof) {
    TesmoBuildGen b;
    ASSERT_TRUE(b.ExtrudePrint(
        {{0, 0, 0}, {0, 0, 5}, {0, 0, 10}, {10, 0, 10}, {10, 0, 10}, {10, 0, 0}}, 3));
    // The collinear point and the repeated corner add no area, so the roof must still total 10 *
    // 10.
    EXPECT_NEAR(Area(b.RoofMesh()), 100, 1e-3f);
    for (int t = 0; t < TriangleCount(b.RoofMesh()); ++t)
        EXPECT_GE(TriangleCross(b.RoofMesh(), t).y, 0);
}

TEST(TesmoBuildGen, WallMaterialIsOneOfTheThreeBuildingMaterials) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) seen.insert(PickBuildingWallMaterial());
    // Comparing whole sets catches both an unknown name and one that is never picked. With even,
    // independent picks, 200 draws would practically never miss one of three.
    EXPECT_EQ(seen, (std::set<std::string>{"Building0", "Building1", "Building2"}));
}
