// Mesh data: bounds over the vertices, the validity check that guards every index, and
// normals on the clockwise front side.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/mesh/mesh.h"

using namespace korvel;

namespace {

bool Near(Vector3 a, Vector3 b) { return (a - b).Magnitude() < 1e-5f; }

TEST(MeshBounds, EncloseEveryVertexTightly) {
    Mesh m;
    m.vertices = {{1, 2, 3}, {-4, 0.5f, 3}, {2, -1, -6}};
    m.RecalculateBounds();
    EXPECT_TRUE(Near(m.bounds.min(), {-4, -1, -6}));
    EXPECT_TRUE(Near(m.bounds.max(), {2, 2, 3}));
    EXPECT_TRUE(Near(m.bounds.center, {-1, 0.5f, -1.5f}));

    // One vertex: a point box around it, not around the origin.
    m.vertices = {{5, 5, 5}};
    m.RecalculateBounds();
    EXPECT_TRUE(Near(m.bounds.center, {5, 5, 5}));
    EXPECT_TRUE(Near(m.bounds.extents, {0, 0, 0}));

    m.vertices.clear();
    m.RecalculateBounds();
    EXPECT_TRUE(Near(m.bounds.extents, {0, 0, 0}));

    m.vertices = {{1, 1, 1}};
    const auto version = m.version;
    m.Clear();
    EXPECT_TRUE(m.vertices.empty());
    EXPECT_TRUE(Near(m.bounds.center, {0, 0, 0}));
    EXPECT_GT(m.version, version);  // the renderer picks the change up
}

TEST(MeshValidity, EveryIndexNamesAVertexAndUvMatches) {
    Mesh m;
    m.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    m.triangles = {0, 1, 2};
    EXPECT_TRUE(m.IsValid());
    m.uv = {{0, 0}, {0, 1}};
    EXPECT_FALSE(m.IsValid());  // uv for two of three vertices
    m.uv.clear();
    for (const std::vector<int>& bad : {std::vector<int>{0, 1, 3}, {0, -1, 2}, {0, 1}}) {
        m.triangles = bad;
        EXPECT_FALSE(m.IsValid());
        m.RecalculateNormals();  // refuses quietly instead of writing past the end
        ASSERT_EQ(m.normals.size(), 3u);
        EXPECT_TRUE(Near(m.normals[0], {0, 0, 0}));
    }
}

TEST(MeshNormals, PointToTheSideFromWhichTheCornersRunClockwise) {
    Mesh m;
    // Seen from -z (looking along +z, x right, y up) these corners run clockwise.
    m.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {5, 5, 5}};
    m.triangles = {0, 1, 2};
    m.RecalculateNormals();
    ASSERT_EQ(m.normals.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Near(m.normals[i], {0, 0, -1})) << i;
    EXPECT_TRUE(Near(m.normals[3], {0, 0, 0}));  // in no triangle

    // A degenerate triangle gives no normal, and never a NaN.
    m.vertices = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
    m.RecalculateNormals();
    for (const Vector3& n : m.normals) EXPECT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z));
}

}  // namespace
