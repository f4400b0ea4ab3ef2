/*
 * Builds TesmoPanel objects from four facade corners and checks the meshes they produce: the wall
 * with its opening and reveal, then glass and bars for a window or a leaf for a door. The
 * constructor already builds the meshes; later changes to the public fields take effect through
 * CalculateMesh. Expected numbers come from a 4 by 3 panel with a 1.5 by 2.2 opening and a reveal
 * 0.25 deep. Vertex and triangle positions within a mesh are part of what is checked, so
 * reordering them breaks these tests.
 */
#include "designer/geometry/tesmo_panel.h"

#include <gtest/gtest.h>

#include "tests/designer/geometry/mesh_checks.h"

using namespace korvel;
using namespace korvel::testing;
using PanelType = TesmoPanel::PanelType;

namespace {

// A panel in the plane z = 0 (u = +x, reveal towards +z), bottom edge at height 0.
List<Vector3> FlatWall(float w, float h) {
    // Corners run bottom left, bottom right, top right, top left. The first edge gives the panel's
    // width direction, so another starting corner would turn the opening.
    return {{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}};
}

void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_TRUE(ApproxEqual(actual, expected, 1e-4f))
        << what << ": " << actual.x << " " << actual.y << " " << actual.z;
}

void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

// Every triangle of the listed range faces `front`.
void ExpectFacing(const Mesh& m, int first, int count, Vector3 front) {
    // Compares unit normals, so the size of a triangle does not matter. A triangle without area
    // has a zero cross product and no front to compare.
    for (int t = first; t < first + count; ++t)
        EXPECT_TRUE(ApproxEqual(TriangleCross(m, t).Normalized(), front, 1e-4f))
            << "triangle " << t;
}

}  // namespace

TEST(TesmoPanel, WindowPanelOfFourByThreeHasCentredOpeningRevealGlassAndBars) {
    TesmoPanel p(FlatWall(4, 3), Vector3::Zero(), PanelType::Window, false);
    ASSERT_EQ(p.type, PanelType::Window);
    EXPECT_FLOAT_EQ(p.width, 1.5f);
    EXPECT_FLOAT_EQ(p.height, 2.2f);

    const Mesh& wall = p.wallMesh;
    ASSERT_TRUE(wall.IsValid());
    // Four groups of four: panel corners, opening, a copy of the opening, and the back of the
    // reveal.
    ASSERT_EQ(wall.vertices.size(), 16u);
    ASSERT_EQ(TriangleCount(wall), 16);
    // The opening, 1.5 x 2.2 about the centre (2, 1.5), and the back of its 0.25 reveal.
    ExpectNear(wall.vertices[4], {1.25f, 0.4f, 0}, "opening bottom left");
    ExpectNear(wall.vertices[6], {2.75f, 2.6f, 0}, "opening top right");
    // The copy shares its position with the opening's corner but is a vertex of its own, so the
    // reveal can have other normals and texture coordinates than the front.
    ExpectNear(wall.vertices[9], wall.vertices[5], "frame copy");
    ExpectNear(wall.vertices[12], {1.25f, 0.4f, 0.25f}, "reveal bottom left");
    ExpectNear(wall.vertices[14], {2.75f, 2.6f, 0.25f}, "reveal top right");
    ExpectNear(wall.uv[2], {4, 3}, "corner 2 uv");
    ExpectNear(wall.uv[4], {1.25f, 0.4f}, "opening uv");
    ExpectNear(wall.uv[13], {0.25f, 0}, "reveal uv");
    // The wall around the opening covers the panel less the hole; the reveal's four sides.
    EXPECT_NEAR(Area(wall, 0, 8), 12 - 1.5f * 2.2f, 1e-4f);
    EXPECT_NEAR(Area(wall, 8, 8), 2 * (1.5f + 2.2f) * 0.25f, 1e-4f);
    // The panel faces away from its reveal; the reveal's sides face into the opening.
    ExpectFacing(wall, 0, 8, {0, 0, -1});
    // Winding is tested by direction: the vector from the triangle's centroid to the middle of the
    // opening, flattened into the panel's plane, has to agree with the face's front.
    for (int t = 8; t < 16; ++t) {
        Vector3 inward = Vector3{2, 1.5f, 0} - TriangleCentroid(wall, t);
        inward.z = 0;
        EXPECT_GT(Dot(TriangleCross(wall, t), inward), 0) << "reveal triangle " << t;
    }
    EXPECT_TRUE(ApproxEqual(wall.normals[0], {0, 0, -1}, 1e-4f));

    const Mesh& glass = p.windowMesh;
    ASSERT_EQ(glass.vertices.size(), 4u);
    // The glass reaches 0.01 past the opening on each side, so 1.5 x 2.2 becomes 1.52 x 2.22, and
    // it lies at the back of the reveal.
    ExpectNear(glass.vertices[0], {1.24f, 0.39f, 0.25f}, "glass bottom left");
    ExpectNear(glass.vertices[2], {2.76f, 2.61f, 0.25f}, "glass top right");
    EXPECT_NEAR(Area(glass), 1.52f * 2.22f, 1e-4f);
    ExpectFacing(glass, 0, 2, {0, 0, -1});
    ExpectNear(glass.uv[2], {1, 1}, "glass uv");

    const Mesh& bars = p.windowBoardMesh;
    // The two bars are a single plus-shaped outline of 12 corners, which takes 12 - 2 = 10
    // triangles. It lies 0.02 in front of the glass.
    ASSERT_EQ(bars.vertices.size(), 12u);
    ASSERT_EQ(TriangleCount(bars), 10);
    for (Vector3 v : bars.vertices) EXPECT_NEAR(v.z, 0.23f, 1e-5f);
    EXPECT_NEAR(bars.vertices[1].x - bars.vertices[0].x, 0.15f, 1e-5f);  // vertical bar
    EXPECT_NEAR(bars.vertices[4].y - bars.vertices[3].y, 0.15f, 1e-5f);  // horizontal bar
    ExpectNear(bars.vertices[3], {2.75f, 1.425f, 0.23f}, "bar right end");
    ExpectNear(bars.vertices[6], {2.075f, 2.6f, 0.23f}, "bar top end");
    // A plus of one 0.15 x 2.2 and one 1.5 x 0.15 bar, counting the crossing once.
    EXPECT_NEAR(Area(bars), 0.15f * 2.2f + 1.5f * 0.15f - 0.15f * 0.15f, 1e-4f);
    ExpectFacing(bars, 0, 10, {0, 0, -1});
    // Bar coordinates are fractions of the opening, not metres: the left side of the vertical bar
    // is at 2 - 0.075 = 1.925, which is 0.675 from the opening's left edge at 1.25.
    ExpectNear(bars.uv[0], {0.675f / 1.5f, 0}, "bar uv 0");
    ExpectNear(bars.uv[4], {1, 1.175f / 2.2f}, "bar uv 4");
    ExpectNear(bars.uv[9], {0, 1.175f / 2.2f}, "bar uv 9");

    EXPECT_TRUE(p.doorMesh.vertices.empty());
    EXPECT_TRUE(p.balconyMesh.vertices.empty());
}

TEST(TesmoPanel, VerticesAreRelativeToThePanelOriginAndFollowItsFacade) {
    // A facade along +z at x = 5: the reveal runs towards -x, the panel faces +x.
    List<Vector3> corners = {{5, 0, 0}, {5, 0, 4}, {5, 3, 4}, {5, 3, 0}};
    TesmoPanel p(corners, {5, 0, 2}, PanelType::Window, false);
    ExpectNear(p.wallMesh.vertices[0], {0, 0, -2}, "corner 0");
    // The opening starts 1.25 along the facade, and less the origin's z of 2 that is -0.75. The
    // depth of 0.25 goes into negative x.
    ExpectNear(p.wallMesh.vertices[12], {-0.25f, 0.4f, -0.75f}, "reveal bottom left");
    ExpectFacing(p.wallMesh, 0, 8, {1, 0, 0});
    ExpectFacing(p.windowBoardMesh, 0, 10, {1, 0, 0});
    EXPECT_NEAR(p.wallMesh.bounds.center.z, 0, 1e-4f);
}

// A door away from the ground floor turns into a window, and a window on the ground floor turns
// into a plain wall. The vertex counts show that just the meshes of the built type are filled.
TEST(TesmoPanel, RequestedTypeDependsOnTheGroundFloor) {
    struct Case {
        PanelType requested;
        bool ground;
        PanelType built;
        size_t wallVertices, doorVertices, glassVertices, barVertices;
    };
    const Case cases[] = {
        {PanelType::Door, true, PanelType::Door, 16, 4, 0, 0},
        {PanelType::Door, false, PanelType::Window, 16, 0, 4, 12},
        {PanelType::Window, true, PanelType::Wall, 4, 0, 0, 0},
        {PanelType::Window, false, PanelType::Window, 16, 0, 4, 12},
        {PanelType::Wall, true, PanelType::Wall, 4, 0, 0, 0},
        {PanelType::Wall, false, PanelType::Wall, 4, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TesmoPanel p(FlatWall(4, 3), Vector3::Zero(), c.requested, c.ground);
        // Packs both inputs into one number, with the ground flag as the last digit.
        SCOPED_TRACE(static_cast<int>(c.requested) * 10 + c.ground);
        EXPECT_EQ(p.type, c.built);
        EXPECT_EQ(p.groundPanel, c.ground);
        EXPECT_EQ(p.wallMesh.vertices.size(), c.wallVertices);
        EXPECT_EQ(p.doorMesh.vertices.size(), c.doorVertices);
        EXPECT_EQ(p.windowMesh.vertices.size(), c.glassVertices);
        EXPECT_EQ(p.windowBoardMesh.vertices.size(), c.barVertices);
        EXPECT_TRUE(p.balconyMesh.vertices.empty());
    }
}

TEST(TesmoPanel, PlainWallIsTwoTrianglesWithTexturePerMetre) {
    TesmoPanel p(FlatWall(4, 3), {1, 0, 0}, PanelType::Wall, false);
    const Mesh& m = p.wallMesh;
    ASSERT_EQ(m.triangles, (std::vector<int>{0, 3, 1, 3, 2, 1}));
    // The origin moves the vertices but not the texture: corner 1 sits at 4 - 1 = 3 while its u
    // stays at 4 metres.
    ExpectNear(m.vertices[1], {3, 0, 0}, "corner 1");
    ExpectNear(m.uv[1], {4, 0}, "uv 1");
    ExpectNear(m.uv[3], {0, 3}, "uv 3");
    EXPECT_NEAR(Area(m), 12, 1e-4f);
    ExpectFacing(m, 0, 2, {0, 0, -1});
}

TEST(TesmoPanel, DoorStandsOnTheBottomEdgeWithThresholdAndLeaf) {
    TesmoPanel p(FlatWall(4, 3), Vector3::Zero(), PanelType::Door, true);
    ASSERT_EQ(p.type, PanelType::Door);
    const Mesh& wall = p.wallMesh;
    ASSERT_EQ(wall.vertices.size(), 16u);
    // Two triangles fewer than a window, because the opening touches the bottom edge and no wall
    // is left below it: 6 for the front and 8 for the reveal.
    ASSERT_EQ(TriangleCount(wall), 14);
    ExpectNear(wall.vertices[4], {1.25f, 0, 0}, "door bottom left");
    ExpectNear(wall.vertices[6], {2.75f, 2.2f, 0}, "door top right");
    ExpectNear(wall.vertices[7], {1.25f, 2.2f, 0}, "door top left");
    ExpectNear(wall.uv[4], {1.25f, 0}, "uv 4");
    ExpectNear(wall.uv[6], {2.75f, 2.2f}, "uv 6");
    ExpectNear(wall.uv[7], {1.25f, 2.2f}, "uv 7");
    EXPECT_NEAR(Area(wall, 0, 6), 12 - 1.5f * 2.2f, 1e-4f);
    ExpectFacing(wall, 0, 6, {0, 0, -1});
    // Threshold, both sides and the top of the reveal.
    EXPECT_NEAR(Area(wall, 6, 8), 2 * (1.5f + 2.2f) * 0.25f, 1e-4f);
    EXPECT_GT(TriangleCross(wall, 6).y, 0);  // the threshold faces up

    const Mesh& leaf = p.doorMesh;
    ASSERT_EQ(leaf.vertices.size(), 4u);
    // The 0.01 overlap applies at the bottom too, so the leaf dips just below the floor line.
    ExpectNear(leaf.vertices[0], {1.24f, -0.01f, 0.25f}, "leaf bottom left");
    ExpectNear(leaf.vertices[2], {2.76f, 2.21f, 0.25f}, "leaf top right");
    ExpectFacing(leaf, 0, 2, {0, 0, -1});
}

// An opening keeps 0.5 of the panel free in each direction: 1.2 - 0.5 = 0.7 wide, and 2.2 - 0.5 =
// 1.7 high. The reduced size is written back to the panel's fields, so it is also what later
// rebuilds start from.
TEST(TesmoPanel, OpeningThatDoesNotFitShrinksForGood) {
    TesmoPanel narrow(FlatWall(1.2f, 3), Vector3::Zero(), PanelType::Window, false);
    EXPECT_FLOAT_EQ(narrow.width, 0.7f);
    EXPECT_FLOAT_EQ(narrow.height, 2.2f);
    EXPECT_NEAR(narrow.wallMesh.vertices[5].x - narrow.wallMesh.vertices[4].x, 0.7f, 1e-5f);
    narrow.CalculateMesh();
    EXPECT_FLOAT_EQ(narrow.width, 0.7f);

    TesmoPanel low(FlatWall(4, 2.2f), Vector3::Zero(), PanelType::Window, false);
    EXPECT_FLOAT_EQ(low.height, 1.7f);
}

TEST(TesmoPanel, PanelNarrowerThanTheSpacingSwapsTheOpeningEdgesAndStaysFinite) {
    for (float panelWidth : {0.5f, 0.3f, 0.0f}) {
        for (PanelType t : {PanelType::Window, PanelType::Door}) {
            TesmoPanel p(FlatWall(panelWidth, 3), Vector3::Zero(), t, t == PanelType::Door);
            SCOPED_TRACE(panelWidth);
            // The same limit is applied without a floor at zero: the three panels give 0, -0.2 and
            // -0.5.
            EXPECT_FLOAT_EQ(p.width, panelWidth - 0.5f);
            for (const Mesh* m : {&p.wallMesh, &p.windowMesh, &p.windowBoardMesh, &p.doorMesh}) {
                EXPECT_TRUE(m->IsValid());
                EXPECT_TRUE(AllFinite(*m));
            }
            // Left and right edges of the opening change places once the width is negative.
            float openingWidth = p.wallMesh.vertices[5].x - p.wallMesh.vertices[4].x;
            // At width 0 the bottom corners coincide, so there is no direction along which to
            // measure the opening.
            if (panelWidth > 0) {
                EXPECT_NEAR(openingWidth, p.width, 1e-5f);
            }
        }
    }
}

TEST(TesmoPanel, RebuildReplacesTheMeshesOfTheOldType) {
    TesmoPanel p(FlatWall(4, 3), Vector3::Zero(), PanelType::Window, false);
    // Taken before the rebuild, because the mesh object stays the same and just its version tells
    // users that the contents changed.
    auto version = p.wallMesh.version;
    p.type = PanelType::Wall;
    p.CalculateMesh();
    EXPECT_EQ(p.wallMesh.vertices.size(), 4u);
    EXPECT_TRUE(p.windowMesh.vertices.empty());
    EXPECT_TRUE(p.windowBoardMesh.vertices.empty());
    EXPECT_GT(p.wallMesh.version, version);

    // Switching back also proves that the emptied meshes can be filled again. The bars follow the
    // new depth: 0.5 - 0.02 = 0.48.
    p.type = PanelType::Window;
    p.depth = 0.5f;
    p.CalculateMesh();
    EXPECT_NEAR(p.wallMesh.vertices[12].z, 0.5f, 1e-5f);
    EXPECT_NEAR(p.windowBoardMesh.vertices[0].z, 0.48f, 1e-5f);
}

// Exactly four corners are required. Five are not cut down to the first four, and a repeated build
// leaves the meshes empty as well.
TEST(TesmoPanel, WallWithoutFourCornersBuildsNothing) {
    for (const List<Vector3>& corners :
         {List<Vector3>{}, List<Vector3>{{0, 0, 0}, {4, 0, 0}, {4, 3, 0}},
          List<Vector3>{{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}, {0, 1, 0}}}) {
        TesmoPanel p(corners, Vector3::Zero(), PanelType::Window, false);
        SCOPED_TRACE(corners.size());
        for (const Mesh* m : {&p.wallMesh, &p.windowMesh, &p.windowBoardMesh, &p.doorMesh})
            EXPECT_TRUE(m->vertices.empty() && m->triangles.empty());
        p.CalculateMesh();
        EXPECT_TRUE(p.wallMesh.vertices.empty());
    }
}

// With all corners in one place the edges have no length, so normalising them or dividing by their
// size could produce NaN or infinity. AllFinite looks at positions and texture coordinates, not at
// normals.
TEST(TesmoPanel, CollapsedCornersGiveFiniteMeshes) {
    List<Vector3> point = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    for (PanelType t : {PanelType::Window, PanelType::Door, PanelType::Wall}) {
        TesmoPanel p(point, Vector3::Zero(), t, t == PanelType::Door);
        for (const Mesh* m : {&p.wallMesh, &p.windowMesh, &p.windowBoardMesh, &p.doorMesh}) {
            EXPECT_TRUE(m->IsValid());
            EXPECT_TRUE(AllFinite(*m));
        }
    }
}
