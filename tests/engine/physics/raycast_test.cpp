// Ray casts: nearest hit, layer masks, the default mask, triggers, destroyed and disabled
// bodies, and the shapes that change under them (height fields, meshes).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/engine_error.h"
#include "engine/core/layers.h"
#include "engine/mesh/mesh.h"
#include "engine/physics/physics_world.h"

namespace korvel {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

BodyId AddBox(PhysicsWorld& w, Vector3 at, int layer = 0, bool trigger = false) {
    BodyDesc d;
    d.position = at;
    d.shape = BoxShape{{1, 1, 1}};
    d.layer = layer;
    d.trigger = trigger;
    d.userValue = 100 + static_cast<std::uint64_t>(layer);
    return w.CreateBody(d);
}

TEST(Raycast, FindsTheNearestHitWithPointNormalAndDistance) {
    PhysicsWorld world;
    AddBox(world, {0, 0, 20});
    BodyId near = AddBox(world, {0, 0, 10});
    auto hit = world.Raycast({0, 0, 0}, {0, 0, 2});  // the direction need not be unit
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, near);
    EXPECT_EQ(hit->userValue, 100u);
    EXPECT_NEAR(hit->distance, 9.0f, 1e-3f);
    EXPECT_TRUE(ApproxEqual(hit->point, {0, 0, 9}, 1e-3f));
    EXPECT_TRUE(ApproxEqual(hit->normal, {0, 0, -1}, 1e-3f));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 8.5f));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, NAN));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, -1}));
}

TEST(Raycast, AnEndlessRayReachesFarBodies) {
    PhysicsWorld world;
    AddBox(world, {0, 0, 0});
    BodyId far = AddBox(world, {0, -4000, 0});
    auto hit = world.Raycast({0, 3000, 0}, {0, -1, 0}, kInf, LayerMask::Of(0));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 2999.0f, 1e-2f);
    // Starting far outside every body and pointing at one still works.
    hit = world.Raycast({0, -100000, 0}, {0, 1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, far);
    EXPECT_NEAR(hit->point.y, -4001.0f, 0.05f);
}

TEST(Raycast, HonoursMasksAndTheIgnoreRaycastDefault) {
    PhysicsWorld world;
    BodyId ignored = AddBox(world, {0, 0, 5}, Layers::kIgnoreRaycast);
    BodyId water = AddBox(world, {0, 0, 10}, 4);
    BodyId terrain = AddBox(world, {0, 0, 15}, 8);
    struct Case {
        LayerMask mask;
        BodyId expected;
    };
    const Case cases[] = {
        {Layers::DefaultRaycastMask(), water}, {LayerMask::Everything(), ignored},
        {LayerMask::Of(8), terrain},           {LayerMask::Of(8) | LayerMask::Of(4), water},
        {LayerMask::Of(3), BodyId{}},          {LayerMask::Nothing(), BodyId{}},
    };
    for (const Case& c : cases) {
        auto hit = world.Raycast({0, 0, 0}, {0, 0, 1}, kInf, c.mask);
        if (c.expected.IsNull()) {
            EXPECT_FALSE(hit) << c.mask.bits;
        } else {
            ASSERT_TRUE(hit) << c.mask.bits;
            EXPECT_EQ(hit->body, c.expected) << c.mask.bits;
        }
    }
    EXPECT_EQ(Layers::DefaultRaycastMask(), ~LayerMask::Of(2));
}

TEST(Raycast, SeesTriggersUnlessAskedNotTo) {
    PhysicsWorld world;
    BodyId zone = AddBox(world, {0, 0, 5}, 0, true);
    BodyId wall = AddBox(world, {0, 0, 10});
    EXPECT_EQ(world.Raycast({}, {0, 0, 1})->body, zone);
    EXPECT_EQ(world.Raycast({}, {0, 0, 1}, kInf, LayerMask::Everything(), false)->body, wall);
}

TEST(Raycast, NeverHitsABodyDestroyedOrDisabledMomentsAgo) {
    PhysicsWorld world;
    BodyId front = AddBox(world, {0, 0, 5});
    BodyId middle = AddBox(world, {0, 0, 10});
    BodyId back = AddBox(world, {0, 0, 15});
    world.Step(0.02f);
    ASSERT_EQ(world.Raycast({}, {0, 0, 1})->body, front);
    world.DestroyBody(front);  // no step in between: the same frame
    EXPECT_EQ(world.Raycast({}, {0, 0, 1})->body, middle);
    world.SetEnabled(middle, false);
    EXPECT_EQ(world.Raycast({}, {0, 0, 1})->body, back);
    world.SetEnabled(middle, true);
    EXPECT_EQ(world.Raycast({}, {0, 0, 1})->body, middle);
}

TEST(Raycast, FollowsARotatedAndMovedBody) {
    PhysicsWorld world;
    BodyDesc d;
    d.shape = BoxShape{{0.5f, 0.5f, 3}};       // long along its own z
    d.rotation = Quaternion::Euler(0, 90, 0);  // its z now along world +x
    BodyId bar = world.CreateBody(d);
    auto hit = world.Raycast({10, 0, 0}, {-1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, 3.0f, 1e-3f);
    world.SetPosition(bar, {0, 0, 20});
    EXPECT_FALSE(world.Raycast({10, 0, 0}, {-1, 0, 0}));
    EXPECT_TRUE(world.Raycast({10, 0, 20}, {-1, 0, 0}));
}

TEST(Raycast, SeesAShapeOffsetFromItsBody) {
    PhysicsWorld world;
    BodyDesc d;
    d.position = {0, 0, 10};
    d.shape = Shape(SphereShape{1}, {0, 2, 0});
    world.CreateBody(d);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}));
    auto hit = world.Raycast({0, 2, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 9.0f, 1e-3f);
}

// Long and huge boxes are crossed exactly: the iterative convex test of the physics library
// lands millimetres off on a 400 m road, tilts its normals, and misses a 4 km box outright.
TEST(Raycast, HitsBoxesOfAnySizeExactly) {
    struct Case {
        Vector3 half;
        Quaternion rotation;
        Vector3 centre;  // the box off its body's origin
    };
    const Case cases[] = {
        {{6, 0.5f, 200}, {}, {}},
        {{2000, 0.5f, 2000}, {}, {}},
        {{2500, 1, 2500}, Quaternion::Euler(0, 37, 0), {}},
        {{6, 0.5f, 200}, Quaternion::Euler(0, 90, 0), {3, 0, -40}},
    };
    for (const Case& c : cases) {
        PhysicsWorld world;
        BodyDesc d;
        d.position = {0, -c.half.y, 180};
        d.rotation = c.rotation;
        d.shape = Shape(BoxShape{c.half}, c.centre);
        const BodyId ground = world.CreateBody(d);
        const Vector3 centre = d.position + c.rotation * c.centre;
        for (Vector3 along : {Vector3{0, 0, 0}, {-0.75f, 0, 28}, {0.75f, 0, -150}, {5, 0, 190}}) {
            const Vector3 top = centre + c.rotation * along + Vector3{0, c.half.y, 0};
            SCOPED_TRACE(::testing::Message()
                         << c.half.x << " " << c.half.z << " at " << top.x << ", " << top.z);
            auto hit = world.Raycast(top + Vector3{0, 0.6f, 0}, {0, -1, 0}, 0.7f);
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->body, ground);
            EXPECT_NEAR(hit->distance, 0.6f, 1e-4f);
            EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f);
            EXPECT_NEAR(hit->normal.x, 0.0f, 1e-6f);
            EXPECT_NEAR(hit->normal.z, 0.0f, 1e-6f);
            // From inside the box a ray leaves the solid without hitting it.
            EXPECT_FALSE(world.Raycast(top - Vector3{0, 0.1f, 0}, {0, -1, 0}));
        }
    }
    // Sideways into a box's face, and past its edge.
    PhysicsWorld world;
    BodyDesc d;
    d.shape = BoxShape{{1, 2, 3}};
    world.CreateBody(d);
    auto side = world.Raycast({-10, 1.5f, 2.5f}, {1, 0, 0});
    ASSERT_TRUE(side);
    EXPECT_NEAR(side->distance, 9.0f, 1e-5f);
    EXPECT_TRUE(ApproxEqual(side->normal, {-1, 0, 0}, 1e-6f));
    EXPECT_FALSE(world.Raycast({-10, 2.01f, 0}, {1, 0, 0}));
}

// A 11 x 11 grid over 100 x 100 m, flat at height 2, with its corner at (-50, 0, -50).
struct HeightField : ::testing::Test {
    PhysicsWorld world;
    BodyId terrain;
    void SetUp() override {
        HeightFieldShape grid;
        grid.columns = grid.rows = 11;
        grid.sizeX = grid.sizeZ = 100;
        grid.heights.assign(121, 2.0f);
        BodyDesc d;
        d.position = {-50, 0, -50};
        d.shape = grid;
        terrain = world.CreateBody(d);
    }
    float GroundAt(float x, float z) {
        auto hit = world.Raycast({x, 1000, z}, {0, -1, 0});
        return hit ? hit->point.y : NAN;
    }
};

TEST_F(HeightField, RaysLandOnTheGrid) {
    EXPECT_NEAR(GroundAt(0, 0), 2.0f, 1e-3f);
    EXPECT_NEAR(GroundAt(-49, 49), 2.0f, 1e-3f);
    EXPECT_TRUE(std::isnan(GroundAt(60, 0)));
}

TEST_F(HeightField, RewritingABlockChangesWhereRaysLand) {
    // Column 5, row 5 is the sample at world (0, 0); lower the 3 x 3 block around it to 1 m
    // (a new lowest height: the shape is rebuilt).
    world.SetHeights(terrain, 4, 4, 3, 3, std::vector<float>(9, 1.0f));
    EXPECT_NEAR(GroundAt(0, 0), 1.0f, 1e-3f);
    EXPECT_NEAR(GroundAt(0, 10), 1.0f, 1e-3f);
    EXPECT_NEAR(GroundAt(0, 30), 2.0f, 1e-3f);
    // Within the range: written in place.
    world.SetHeights(terrain, 4, 4, 1, 1, std::vector<float>{1.5f});
    EXPECT_NEAR(GroundAt(-10, -10), 1.5f, 1e-3f);
    // Far above it: rebuilt again, and the rest of the grid still lines up.
    world.SetHeights(terrain, 5, 5, 1, 1, std::vector<float>{40.0f});
    EXPECT_NEAR(GroundAt(0, 0), 40.0f, 1e-3f);
    EXPECT_NEAR(GroundAt(-40, -40), 2.0f, 1e-3f);
    EXPECT_NEAR(GroundAt(5, 0), 20.5f, 1e-2f);  // halfway down the slope to the next sample
}

TEST_F(HeightField, ABlockReachingOutsideTheGridIsClipped) {
    world.SetHeights(terrain, -1, -1, 3, 3, std::vector<float>(9, 5.0f));
    EXPECT_NEAR(GroundAt(-50 + 0.01f, -50 + 0.01f), 5.0f, 1e-2f);
    world.SetHeights(terrain, 10, 10, 4, 4, std::vector<float>(16, 7.0f));
    EXPECT_NEAR(GroundAt(50 - 0.01f, 50 - 0.01f), 7.0f, 0.05f);
    world.SetHeights(terrain, 1000, 1000, 2, 2, std::vector<float>(4, 9.0f));  // all outside
    EXPECT_NEAR(GroundAt(0, 0), 2.0f, 1e-3f);
    EXPECT_THROW(world.SetHeights(terrain, 0, 0, 3, 3, std::vector<float>(8, 1.0f)), EngineError);
    EXPECT_THROW(world.SetHeights(terrain, 0, 0, 1, 1, std::vector<float>{NAN}), EngineError);
}

TEST_F(HeightField, ABallRestsOnRewrittenGround) {
    BodyDesc d;
    d.type = BodyType::Dynamic;
    d.shape = SphereShape{0.5f};
    d.position = {0, 3, 0};
    BodyId ball = world.CreateBody(d);
    for (int i = 0; i < 100; ++i) world.Step(0.02f);
    EXPECT_NEAR(world.GetPosition(ball).y, 2.5f, 0.05f);
    std::vector<float> high(121, 6.0f);
    world.SetHeights(terrain, 0, 0, 11, 11, high);
    world.SetPosition(ball, {0, 7, 0});
    for (int i = 0; i < 100; ++i) world.Step(0.02f);
    EXPECT_NEAR(world.GetPosition(ball).y, 6.5f, 0.05f);
}

TEST(MeshShape, IsHitAndFollowsAReplacedMesh) {
    Mesh quad;  // a 10 x 10 m floor at y = 0
    quad.vertices = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
    quad.triangles = {0, 1, 2, 0, 2, 3};
    PhysicsWorld world;
    BodyDesc d;
    d.shape = TriangleMeshShape{quad.vertices, quad.triangles};
    BodyId floor = world.CreateBody(d);
    auto hit = world.Raycast({1, 10, 1}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 10.0f, 1e-3f);
    EXPECT_TRUE(ApproxEqual(hit->normal, {0, 1, 0}, 1e-3f));
    // From below the normal faces the ray too.
    hit = world.Raycast({1, -10, 1}, {0, 1, 0});
    ASSERT_TRUE(hit);
    EXPECT_TRUE(ApproxEqual(hit->normal, {0, -1, 0}, 1e-3f));

    for (auto& v : quad.vertices) v.y = 3;
    world.SetShape(floor, TriangleMeshShape{quad.vertices, quad.triangles});
    EXPECT_NEAR(world.Raycast({1, 10, 1}, {0, -1, 0})->distance, 7.0f, 1e-3f);
    // A bad mesh is refused and the old shape stays.
    EXPECT_THROW(world.SetShape(floor, TriangleMeshShape{quad.vertices, {0, 1, 9}}), EngineError);
    EXPECT_NEAR(world.Raycast({1, 10, 1}, {0, -1, 0})->distance, 7.0f, 1e-3f);
    // An empty mesh is allowed and hit by nothing.
    world.SetShape(floor, TriangleMeshShape{});
    EXPECT_FALSE(world.Raycast({1, 10, 1}, {0, -1, 0}));
}

}  // namespace
}  // namespace korvel
