// Ray casts against scene colliders: masks and the "Ignore Raycast" default, colliders gone at
// once (destroyed, disabled, deactivated) versus destroyed at the frame's end, moved objects,
// and bodies that no collider owns.
#include <limits>

#include "tests/engine/physics/scene_physics_fixture.h"

namespace korvel::testing {
namespace {

using SceneRaycast = ScenePhysics;
constexpr float kInf = std::numeric_limits<float>::infinity();

// What a ray along +z from the origin hits first, by object name ("" for nothing).
std::string FirstHit(LayerMask mask = Layers::DefaultRaycastMask(), float maxDistance = kInf) {
    // A miss becomes the empty string, so a test can compare hits and misses alike by name.
    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, maxDistance, mask);
    return hit ? hit->collider->object().name() : "";
}

TEST_F(SceneRaycast, HonoursMasksAndSkipsIgnoreRaycastByDefault) {
    // Boxes are 1 m cubes by default, so along the ray their front faces stand at z 4.5, 9.5 and
    // 19.5.
    Box("Ignored", {0, 0, 5}).SetLayer(Layers::kIgnoreRaycast);
    Box("Near", {0, 0, 10});
    Box("Far", {0, 0, 20}).SetLayer(8);

    EXPECT_EQ(FirstHit(), "Near");
    EXPECT_EQ(FirstHit(LayerMask::Everything()), "Ignored");
    EXPECT_EQ(FirstHit(LayerMask::Of(8)), "Far");
    EXPECT_EQ(FirstHit(LayerMask::Nothing()), "");
    // The limit falls short of Near's front face: 10 - 0.5 = 9.5, which is more than 9.
    EXPECT_EQ(FirstHit(Layers::DefaultRaycastMask(), 9.0f), "");

    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 3});  // any length of direction
    ASSERT_TRUE(hit);
    // Distance is in world units, not in multiples of the direction: with a direction of length 3
    // it stays 9.5 rather than 9.5 / 3.
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 9.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    // A zero direction points nowhere, so the cast has to report a miss.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));
}

TEST_F(SceneRaycast, ALayerChangeCountsAtOnce) {
    SceneObject& near = Box("Near", {0, 0, 10});
    Box("Far", {0, 0, 20});
    // No step has run yet: a new collider can be hit in the frame that creates it.
    EXPECT_EQ(FirstHit(), "Near");
    near.SetLayer(Layers::kIgnoreRaycast);
    EXPECT_EQ(FirstHit(), "Far");
    near.SetLayer(0);
    EXPECT_EQ(FirstHit(), "Near");
    // The step checks that the regular sync keeps the restored layer.
    Step();
    EXPECT_EQ(FirstHit(), "Near");
}

TEST_F(SceneRaycast, CollidersGoneAtOnceAreNotHitLaterInTheSameFrame) {
    SceneObject& a = Box("A", {0, 0, 10});
    SceneObject& b = Box("B", {0, 0, 20});
    SceneObject& c = Box("C", {0, 0, 30});
    Box("D", {0, 0, 40});
    scene.Destroy(a);  // deferred: still there until the frame ends
    EXPECT_EQ(FirstHit(), "A");
    // This overrides the pending destroy, and `a` must not be used from here on.
    scene.DestroyAtOnce(a);
    EXPECT_EQ(FirstHit(), "B");
    b.GetComponent<Collider>()->SetEnabled(false);
    EXPECT_EQ(FirstHit(), "C");
    c.SetActive(false);
    EXPECT_EQ(FirstHit(), "D");
    // Coming back is immediate too: C at z 30 hides D at z 40 again without a step.
    c.SetActive(true);
    EXPECT_EQ(FirstHit(), "C");
}

TEST_F(SceneRaycast, DeferredDestroysAreGoneAfterTheFrame) {
    SceneObject& a = Box("A", {0, 0, 10});
    Box("B", {0, 0, 20});
    scene.Destroy(a);
    Step();
    EXPECT_EQ(FirstHit(), "B");
}

TEST_F(SceneRaycast, AStaticObjectMovedByHandIsFoundWhereItIsAfterAStep) {
    SceneObject& a = Box("A", {0, 0, 10});
    // The box now spans y 4.5 to 5.5, so the ray along y = 0 passes under it and the ray from
    // above meets its top at 5.5.
    a.placement().SetPosition({0, 5, 10});
    Step();
    EXPECT_EQ(FirstHit(), "");
    auto hit = Physics::Raycast({0, 100, 10}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 5.5f, 1e-2f);
}

TEST_F(SceneRaycast, HandMovesAreFoundOnTheNextFrameEvenWithTimeFrozen) {
    Time::SetTimeScale(0);
    SceneObject& a = Box("A", {0, 0, 10});
    SceneObject& crate = Box("Crate", {0, 0, 30});
    // The rigid body covers the dynamic case beside the plain collider A; with time frozen,
    // gravity cannot move it.
    crate.AddComponent<RigidBody>();
    Step();
    EXPECT_EQ(FirstHit(), "A");
    a.placement().SetPosition({0, 0, 50});
    crate.placement().SetPosition({0, 0, 20});
    EXPECT_EQ(FirstHit(), "A") << "the frame of the move, without a sync";
    Physics::SyncPlacements();
    // After the sync Crate stands at z 20, ahead of A at 50.
    EXPECT_EQ(FirstHit(), "Crate");
    crate.placement().SetPosition({0, 0, 70});
    Step();  // no physics step: time stands still
    EXPECT_EQ(FirstHit(), "A");
    // The frame must carry the hand move into the body, not write the body's old position back
    // over the placement.
    EXPECT_FLOAT_EQ(crate.placement().position().z, 70);
}

TEST_F(SceneRaycast, ScaleAndCenterShapeTheBox) {
    SceneObject& a = Box("A", {0, 0, 10});
    a.GetComponent<BoxCollider>()->center = {0, 0, -1};
    // Scale applies to the center offset as well: 10 - 1 * 2 puts the center at z 8, and half of
    // the 2 m depth puts the front face at 7.
    a.placement().SetLocalScale({1, 1, 2});  // 2 m deep, its center 2 m nearer
    Step();
    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 7.0f, 1e-3f);
}

TEST_F(SceneRaycast, LooksPastBodiesThatNoColliderOwns) {
    BodyDesc d;
    d.position = {0, 0, 5};
    // Made directly in the world, this body has no collider to report, so the query must go on to
    // the next hit behind it.
    physics.world().CreateBody(d);  // a package's own body
    Box("Owned", {0, 0, 10});
    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().name(), "Owned");
    EXPECT_NEAR(hit->distance, 9.5f, 1e-2f);
}

// A plain TEST rather than the fixture, so InstallPhysics is never called for this engine. The
// null world expected below also requires that no earlier test's engine left its world current.
TEST(SceneRaycastWithoutPhysics, MissesEverything) {
    Engine engine;
    SceneObject& o = engine.scene().CreateObject("A");
    o.placement().SetPosition({0, 0, 10});
    o.AddComponent<BoxCollider>();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_EQ(CurrentPhysicsWorld(), nullptr);
}

}  // namespace
}  // namespace korvel::testing
