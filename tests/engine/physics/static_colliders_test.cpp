// Static colliders: once their bodies are in place they leave the per-step sync, stay where
// they were put, are still hit by rays and bodies, and come back to the sync when marked again.
#include "tests/engine/physics/scene_physics_fixture.h"

namespace korvel::testing {
namespace {

using StaticColliders = ScenePhysics;

float DownHitY(Vector3 from) {
    auto hit = Physics::Raycast(from, {0, -1, 0});
    return hit ? hit->point.y : -1000;
}

TEST_F(StaticColliders, SettleAfterTheirFirstStepAndComeBackWhenMarkedAgain) {
    SceneObject& ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    ground.RequireComponent<BoxCollider>().isStatic = true;
    SceneObject& wall = Box("Wall", {5, 1, 0}, {1, 2, 1});  // not static: synced every step
    // Placed after the collider came alive, in the same frame: the settled body is where the
    // object ended up.
    ground.placement().SetPosition({0, -1.5f, 0});
    Step();
    EXPECT_EQ(physics.settledCount(), 1u);
    EXPECT_NEAR(DownHitY({-5, 10, 0}), -1, 1e-3f);

    // A ball dropped on it lands on it.
    SceneObject& ball = Ball("Ball", {0, 3, 0}, {});
    ball.RequireComponent<RigidBody>().useGravity = true;
    Step(100);
    EXPECT_NEAR(ball.placement().position().y, -0.5f, 0.05f);

    // Moved by hand, a settled collider stays put (that is what static means) ...
    ground.placement().SetPosition({0, -3.5f, 0});
    wall.placement().SetPosition({5, 4, 0});
    Step();
    EXPECT_NEAR(DownHitY({-5, 10, 0}), -1, 1e-3f);
    EXPECT_NEAR(DownHitY({5, 10, 0}), 5, 1e-3f);
    // ... until it is marked again, which takes its placement in at the next step.
    ground.RequireComponent<BoxCollider>().SetStatic(true);
    EXPECT_EQ(physics.settledCount(), 0u);
    Step();
    EXPECT_EQ(physics.settledCount(), 1u);
    EXPECT_NEAR(DownHitY({-5, 10, 0}), -3, 1e-3f);

    // Unmarked it is synced every step again; destroyed, it leaves the world.
    ground.RequireComponent<BoxCollider>().SetStatic(false);
    Step();
    EXPECT_EQ(physics.settledCount(), 0u);
    ground.RequireComponent<BoxCollider>().SetStatic(true);
    Step();
    scene.DestroyAtOnce(ground);
    EXPECT_EQ(physics.settledCount(), 0u);
    Step();
    EXPECT_LT(DownHitY({-5, 10, 0}), -100);
}

// A flat square of 20 m at height y, facing up.
std::shared_ptr<const Mesh> Floor(float y) {
    auto m = std::make_shared<Mesh>();
    m->vertices = {{-10, y, -10}, {-10, y, 10}, {10, y, 10}, {10, y, -10}};
    m->triangles = {0, 1, 2, 0, 2, 3};
    m->RecalculateBounds();
    return m;
}

TEST_F(StaticColliders, AMeshGivenToALiveColliderMakesItsBodyAtOnceAndASettledOneTakesANewMesh) {
    SceneObject& road = scene.CreateObject("Road");
    auto& collider = road.AddComponent<MeshCollider>();
    collider.isStatic = true;
    EXPECT_FALSE(collider.body());
    // The shape is built here, where a budgeted raising measures it, not at the next step.
    collider.SetMesh(Floor(0));
    EXPECT_TRUE(collider.body());
    Step();
    EXPECT_EQ(physics.settledCount(), 1u);
    EXPECT_NEAR(DownHitY({0, 10, 0}), 0, 1e-3f);

    // Settled, it is not looked at step by step, yet a new mesh still reaches its body.
    collider.SetMesh(Floor(2));
    Step();
    EXPECT_NEAR(DownHitY({0, 10, 0}), 2, 1e-3f);
    EXPECT_EQ(physics.settledCount(), 1u);

    // An inactive object's collider gets its body when it comes alive, as before.
    SceneObject& hidden = scene.CreateObject("Hidden");
    hidden.SetActive(false);
    auto& later = hidden.AddComponent<MeshCollider>();
    later.SetMesh(Floor(5));
    EXPECT_FALSE(later.body());
    hidden.SetActive(true);
    Step();
    EXPECT_TRUE(later.body());
    EXPECT_NEAR(DownHitY({0, 10, 0}), 5, 1e-3f);
}

TEST_F(StaticColliders, AStaticColliderUnderARigidBodyMovesWithIt) {
    SceneObject& car = Ball("Car", {0, 5, 0}, {0, 0, 2});
    SceneObject& part = scene.CreateObject("Part", &car);
    part.placement().SetLocalPosition({0, 0, 1});
    auto& box = part.AddComponent<BoxCollider>();
    box.isStatic = true;  // a mistake in the data: it must still follow its rigid body
    Step(50);
    EXPECT_EQ(physics.settledCount(), 0u);
    EXPECT_NEAR(DownHitY({0, 10, car.placement().position().z + 1}), 5.5f, 0.05f);
}

}  // namespace
}  // namespace korvel::testing
