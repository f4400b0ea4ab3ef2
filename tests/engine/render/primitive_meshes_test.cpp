#include "engine/render/primitive_meshes.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

// The winding of every triangle (clockwise from the front) agrees with the stored normals and
// those point away from the centre.
TEST(PrimitiveMeshes, FacesAreClockwiseSeenFromOutside) {
    for (const Mesh& m : {BoxMesh({2, 3, 4}), QuadMesh(2, 1)}) {
        ASSERT_TRUE(m.IsValid());
        Mesh wound = m;
        wound.RecalculateNormals();
        for (std::size_t i = 0; i < m.vertices.size(); ++i) {
            EXPECT_TRUE(ApproxEqual(wound.normals[i], m.normals[i], 1e-5f)) << m.name << " " << i;
            if (m.name == "box") {
                EXPECT_GT(Dot(m.normals[i], m.vertices[i]), 0);
            }
        }
    }
    EXPECT_TRUE(ApproxEqual(BoxMesh({2, 3, 4}).bounds.extents, {1, 1.5f, 2}));
    EXPECT_EQ(QuadMesh().normals[0], Vector3(0, 0, -1));
}

}  // namespace
}  // namespace korvel
