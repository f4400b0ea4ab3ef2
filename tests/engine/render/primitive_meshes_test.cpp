/*
 * Builds the primitive meshes and checks their geometry with cross products instead of listing
 * vertices. The order of a triangle's corners decides which side is its front, so the tests derive
 * a normal from that order and compare it with the stored normals and the direction away from the
 * centre. Sizes are checked through the bounds.
 */
#include "engine/render/primitive_meshes.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

// The winding of every triangle (clockwise from the front) agrees with the stored normals and
// those point away from the centre.
TEST(PrimitiveMeshes, FacesAreClockwiseSeenFromOutside) {
    for (const Mesh& m : {BoxMesh({2, 3, 4}), QuadMesh(2, 1)}) {
        ASSERT_TRUE(m.IsValid());
        // The stored normals are replaced on a copy by ones computed from the corner order, so a
        // wrongly wound face shows up as a mismatch.
        Mesh wound = m;
        wound.RecalculateNormals();
        for (std::size_t i = 0; i < m.vertices.size(); ++i) {
            EXPECT_TRUE(ApproxEqual(wound.normals[i], m.normals[i], 1e-5f)) << m.name << " " << i;
            // A flat quad has no inside, so the test against the centre is meant for the box.
            if (m.name == "box") {
                EXPECT_GT(Dot(m.normals[i], m.vertices[i]), 0);
            }
        }
    }
    // Extents are half sizes, so a box of 2, 3, 4 gives 1, 1.5, 2.
    EXPECT_TRUE(ApproxEqual(BoxMesh({2, 3, 4}).bounds.extents, {1, 1.5f, 2}));
    EXPECT_EQ(QuadMesh().normals[0], Vector3(0, 0, -1));
}

// Round primitives: every non-degenerate triangle's front faces away from the centre, agrees
// with its stored normals, and the bounds are the primitive's size.
TEST(PrimitiveMeshes, RoundPrimitivesFaceOutwardsAndHaveTheirSize) {
    struct Case {
        PrimitiveType type;
        Vector3 extents;
    } cases[] = {{PrimitiveType::Sphere, {0.5f, 0.5f, 0.5f}},
                 {PrimitiveType::Cylinder, {0.5f, 1, 0.5f}},
                 {PrimitiveType::Cube, {0.5f, 0.5f, 0.5f}},
                 {PrimitiveType::Plane, {5, 0, 5}}};
    for (const Case& c : cases) {
        Mesh m = PrimitiveMesh(c.type);
        ASSERT_TRUE(m.IsValid()) << m.name;
        ASSERT_EQ(m.normals.size(), m.vertices.size()) << m.name;
        EXPECT_TRUE(ApproxEqual(m.bounds.extents, c.extents, 1e-4f)) << m.name;
        int checked = 0;
        for (std::size_t t = 0; t < m.triangles.size(); t += 3) {
            Vector3 a = m.vertices[m.triangles[t]], b = m.vertices[m.triangles[t + 1]],
                    cc = m.vertices[m.triangles[t + 2]];
            // The cross product of two edges points to the side from which the corners run
            // clockwise, and its length is twice the area. A triangle without area has no
            // direction to test.
            Vector3 front = Cross(b - a, cc - a);
            if (front.Magnitude() < 1e-6f) continue;  // a sphere's pole triangles
            Vector3 centroid = (a + b + cc) / 3;
            Vector3 stored = m.normals[m.triangles[t]];
            EXPECT_GT(Dot(front, stored), 0) << m.name << " triangle " << t / 3;
            // A plane lies flat through its own centre, so outward means nothing for it.
            if (c.type != PrimitiveType::Plane) {
                EXPECT_GT(Dot(front, centroid), 0) << m.name << " triangle " << t / 3;
            }
            ++checked;
        }
        // Guards against a mesh whose triangles were all skipped, which would pass without a
        // single check.
        EXPECT_GT(checked, 0);
    }
    EXPECT_TRUE(PrimitiveMesh(PrimitiveType::None).vertices.empty());
    EXPECT_EQ(PlaneMesh().normals[0], Vector3(0, 1, 0));
}

TEST(PrimitiveMeshes, ADoubleSidedQuadShowsFromBothSides) {
    Mesh m = DoubleSidedQuadMesh(2, 2);
    ASSERT_TRUE(m.IsValid());
    int towardsMinusZ = 0, towardsPlusZ = 0;
    for (std::size_t t = 0; t < m.triangles.size(); t += 3) {
        Vector3 a = m.vertices[m.triangles[t]], b = m.vertices[m.triangles[t + 1]],
                c = m.vertices[m.triangles[t + 2]];
        // The quad faces along z, so the sign of z tells which way a triangle looks. Each side
        // needs its own two triangles.
        float z = Cross(b - a, c - a).z;
        towardsMinusZ += z < 0;
        towardsPlusZ += z > 0;
    }
    EXPECT_EQ(towardsMinusZ, 2);
    EXPECT_EQ(towardsPlusZ, 2);
}

}  // namespace
}  // namespace korvel
