/*
 * Checks the two flat pieces of a road surface: the ribbon along a centre line and the patch that
 * closes a node where ribbons stop. EndTrim gives the distance at which the roads stop short of a
 * node, and Intersection takes that distance to place the corners of its patch, so both must be
 * given the same width and directions. Vertex positions, areas and upward winding are compared
 * with values worked out by hand, and unusable input is expected to give an empty mesh.
 */
#include "roadgraph/city/road_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/designer/geometry/mesh_checks.h"

using namespace korvel;
using namespace korvel::testing;

namespace {

// Each line point gives two vertices, left then right, so three points make six. uv[4] is the left
// vertex of the last point, where v is 60 / 8 = 7.5.
TEST(RoadRibbon, StraightRoadIsARectangleOfItsWidth) {
    const std::vector<Vector3> line = {{0, 2, 0}, {0, 2, 30}, {0, 2, 60}};
    const Mesh m = RoadMesh::Ribbon(line, 8, 0, 0);
    ASSERT_TRUE(m.IsValid());
    EXPECT_EQ(m.vertices.size(), 6u);
    EXPECT_NEAR(korvel::testing::Area(m), 8 * 60, 1e-2);
    for (int t = 0; t < TriangleCount(m); ++t) EXPECT_GT(TriangleCross(m, t).y, 0) << "faces up";
    EXPECT_NEAR(m.bounds.min().x, -4, 1e-4);
    EXPECT_NEAR(m.bounds.max().x, 4, 1e-4);
    // u across, v along in road widths.
    EXPECT_EQ(m.uv[0].x, 0);
    EXPECT_EQ(m.uv[1].x, 1);
    EXPECT_NEAR(m.uv[4].y, 60.0f / 8, 1e-4);
    for (Vector3 v : m.vertices) EXPECT_FLOAT_EQ(v.y, 2);
}

// The trims are taken from the start and the end in that order: 60 - 5 - 10 leaves 45.
TEST(RoadRibbon, TrimsStopTheRoadShortOfItsNodes) {
    const std::vector<Vector3> line = {{0, 0, 0}, {0, 0, 30}, {0, 0, 60}};
    const Mesh m = RoadMesh::Ribbon(line, 8, 5, 10);
    EXPECT_NEAR(m.bounds.min().z, 5, 1e-4);
    EXPECT_NEAR(m.bounds.max().z, 50, 1e-4);
    EXPECT_NEAR(korvel::testing::Area(m), 8 * 45, 1e-2);
    // Trims of 30 and 30 use up the length of 60, which gives an empty mesh and not a reversed
    // ribbon.
    EXPECT_TRUE(RoadMesh::Ribbon(line, 8, 30, 30).vertices.empty()) << "nothing left";
}

// The road turns from +z to +x. Its left edges x = -2 and z = 22 meet at (-2, 22), its right edges
// x = 2 and z = 18 at (2, 18). These corners lie 2.83 from the centre line point, more than the
// half width 2, which keeps both legs at full width.
TEST(RoadRibbon, BendKeepsItsWidth) {
    const std::vector<Vector3> line = {{0, 0, 0}, {0, 0, 20}, {20, 0, 20}};
    const Mesh m = RoadMesh::Ribbon(line, 4, 0, 0);
    // The mitre at the bend lies on both offset lines: (-2, 22) and (2, 18).
    EXPECT_NEAR(m.vertices[2].x, -2, 1e-4);
    EXPECT_NEAR(m.vertices[2].z, 22, 1e-4);
    EXPECT_NEAR(m.vertices[3].x, 2, 1e-4);
    EXPECT_NEAR(m.vertices[3].z, 18, 1e-4);
    for (int t = 0; t < TriangleCount(m); ++t) EXPECT_GT(TriangleCross(m, t).y, 0);
}

// The cases are too few points, no length and so no direction, a NaN point, no width and a NaN
// width.
TEST(RoadRibbon, DegenerateLinesGiveNoMesh) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Vector3> one = {{1, 0, 1}};
    const std::vector<Vector3> same = {{1, 0, 1}, {1, 0, 1}};
    const std::vector<Vector3> bad = {{0, 0, 0}, {nan, 0, 5}};
    const std::vector<Vector3> ok = {{0, 0, 0}, {0, 0, 5}};
    EXPECT_TRUE(RoadMesh::Ribbon(one, 4, 0, 0).vertices.empty());
    EXPECT_TRUE(RoadMesh::Ribbon(same, 4, 0, 0).vertices.empty());
    EXPECT_TRUE(RoadMesh::Ribbon(bad, 4, 0, 0).vertices.empty());
    EXPECT_TRUE(RoadMesh::Ribbon(ok, 0, 0, 0).vertices.empty());
    EXPECT_TRUE(RoadMesh::Ribbon(ok, nan, 0, 0).vertices.empty());
}

TEST(RoadIntersection, TrimClearsTheNarrowestAngle) {
    const Vector3 node{0, 0, 0};
    const std::vector<Vector3> cross = {{0, 0, 10}, {10, 0, 0}, {0, 0, -10}, {-10, 0, 0}};
    // Half the width over the tangent of half the angle: 4 / tan 45 = 4.
    EXPECT_NEAR(RoadMesh::EndTrim(node, cross, 8, 100), 4, 1e-4);
    const std::vector<Vector3> sharp = {{0, 0, 10}, {10, 0, 10}};  // 45 degrees apart
    EXPECT_NEAR(RoadMesh::EndTrim(node, sharp, 8, 100), 4 / std::tan(22.5f * 3.14159265f / 180),
                1e-3);
    // The same angle asks for about 9.66, which the last argument cuts to 6.
    EXPECT_NEAR(RoadMesh::EndTrim(node, sharp, 8, 6), 6, 1e-4) << "bounded";
    const std::vector<Vector3> deadEnd = {{0, 0, 10}};
    EXPECT_EQ(RoadMesh::EndTrim(node, deadEnd, 8, 100), 0);
}

TEST(RoadIntersection, PatchJoinsTheStoppedEndsFacingUp) {
    const Vector3 node{5, 1, 5};
    const std::vector<Vector3> cross = {{5, 1, 20}, {20, 1, 5}, {5, 1, -10}, {-10, 1, 5}};
    const Mesh m = RoadMesh::Intersection(node, cross, 8, 4);
    ASSERT_TRUE(m.IsValid());
    // With trim equal to the half width, the ends at z = 9 and x = 9 share the corner (9, 9). Four
    // corners remain, plus one further vertex.
    EXPECT_EQ(m.vertices.size(), 5u) << "neighbouring ends share their corners";
    EXPECT_NEAR(korvel::testing::Area(m), 64, 1e-3) << "the square between four stopped ends";
    // A T with a wider trim keeps both corners of every end.
    const std::vector<Vector3> tee = {{5, 1, 20}, {20, 1, 5}, {-10, 1, 5}};
    // At trim 6 the end at z = 11 has corners (1, 11) and (9, 11), and the end at x = 11 has (11,
    // 9) and (11, 1). Nothing is shared, so there are 3 * 2 + 1 = 7 vertices.
    const Mesh t = RoadMesh::Intersection(node, tee, 8, 6);
    EXPECT_EQ(t.vertices.size(), 7u);
    for (int i = 0; i < TriangleCount(t); ++i) EXPECT_GT(TriangleCross(t, i).y, 0);
    // The loop's t hides the mesh t, so this checks the four-way patch m.
    for (int t = 0; t < TriangleCount(m); ++t) EXPECT_GT(TriangleCross(m, t).y, 0);
    const std::vector<Vector3> one = {{5, 1, 20}};
    EXPECT_TRUE(RoadMesh::Intersection(node, one, 8, 4).vertices.empty());
}

// At a right angle the two ends alone span the triangle (-4, 4), (4, 4), (4, -4) of area 32; the
// outer corner (-4, -4) brings it to 64.
TEST(RoadIntersection, OutsideOfABendIsFilledSquare) {
    const Vector3 node{0, 0, 0};
    const struct {
        const char* what;
        std::vector<Vector3> towards;
        // A negative value means the area is not compared; winding and validity still are.
        float area;
    } cases[] = {
        {"right angle", {{0, 0, 10}, {10, 0, 0}}, 64},
        {"sharp bend", {{0, 0, 10}, {10, 0, 10}}, -1},
        {"wide bend", {{0, 0, 10}, {10, 0, -10}}, -1},
    };
    for (const auto& c : cases) {
        const float trim = RoadMesh::EndTrim(node, c.towards, 8, 100);
        const Mesh m = RoadMesh::Intersection(node, c.towards, 8, trim);
        ASSERT_TRUE(m.IsValid()) << c.what;
        for (int t = 0; t < TriangleCount(m); ++t)
            EXPECT_GT(TriangleCross(m, t).y, 0) << c.what << " " << t;
        // The winding loop also passes on a mesh without triangles, so the count is checked too.
        EXPECT_GT(TriangleCount(m), 0) << c.what;
        if (c.area > 0) {
            EXPECT_NEAR(korvel::testing::Area(m), c.area, 1e-3) << c.what;
        }
    }
}

}  // namespace
