// The collider kinds on scene objects: sizes changed at run time, mesh colliders following
// their mesh, terrain colliders following written height blocks, shapes that cannot be
// built, and the fields scene files hold.
#include <limits>
#include <memory>

#include "engine/scene/scene_file.h"
#include "tests/engine/physics/scene_physics_fixture.h"

namespace korvel::testing {
namespace {

using Colliders = ScenePhysics;

// Height of the first surface straight below the point. A miss gives minus infinity, which fails
// any comparison with a finite height instead of passing for ground at 0.
float DownHitY(Vector3 from) {
    auto hit = Physics::Raycast(from, {0, -1, 0});
    return hit ? hit->point.y : -std::numeric_limits<float>::infinity();
}

TEST_F(Colliders, SizeRadiusAndTriggerChangesApplyFromTheNextStep) {
    SceneObject& box = Box("Box", {0, 0, 0});
    SceneObject& ball = scene.CreateObject("Ball");
    ball.placement().SetPosition({10, 0, 0});
    auto& sphere = ball.AddComponent<SphereCollider>();
    SceneObject& pill = scene.CreateObject("Pill");
    pill.placement().SetPosition({20, 0, 0});
    pill.AddComponent<CapsuleCollider>();
    // The default sizes can be read from these heights: a box 1 m high, a sphere of radius 0.5 and
    // a capsule 2 m tall, each centred on its object. No step has run yet, so the bodies exist as
    // soon as the components are added.
    EXPECT_NEAR(DownHitY({0, 10, 0}), 0.5f, 1e-3f);
    EXPECT_NEAR(DownHitY({10, 10, 0}), 0.5f, 1e-3f);
    EXPECT_NEAR(DownHitY({20, 10, 0}), 1.0f, 1e-3f);

    box.GetComponent<BoxCollider>()->size = {1, 4, 1};
    sphere.radius = 2;
    box.GetComponent<Collider>()->isTrigger = true;
    Step();
    // Half of the new height 4. The box is a trigger by now, so this also shows that the ray query
    // reports triggers.
    EXPECT_NEAR(DownHitY({0, 10, 0}), 2.0f, 1e-3f);
    EXPECT_NEAR(DownHitY({10, 10, 0}), 2.0f, 1e-3f);
    EXPECT_TRUE(physics.world().IsTrigger(box.GetComponent<Collider>()->body()));
}

TEST_F(Colliders, AMeshColliderFollowsItsMesh) {
    auto mesh = std::make_shared<Mesh>();
    // A flat 10 m square at y = 1, with its corners running clockwise seen from above so that the
    // front side faces the ray.
    mesh->vertices = {{-5, 1, -5}, {-5, 1, 5}, {5, 1, 5}, {5, 1, -5}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    SceneObject& floor = scene.CreateObject("Floor");
    auto& mc = floor.AddComponent<MeshCollider>();
    EXPECT_FALSE(mc.body()) << "no mesh, no body";
    mc.SetMesh(mesh);
    Step();
    ASSERT_TRUE(mc.body());
    EXPECT_NEAR(DownHitY({0, 10, 0}), 1.0f, 1e-3f);

    for (Vector3& v : mesh->vertices) v.y = 3;
    // The collider shares this mesh, and its vertices were edited in place, leaving the pointer
    // unchanged. The mark is what announces the edit.
    mesh->MarkChanged();
    Step();
    EXPECT_NEAR(DownHitY({0, 10, 0}), 3.0f, 1e-3f);

    mc.SetMesh(nullptr);
    Step();
    EXPECT_FALSE(mc.body());
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}));
}

TEST_F(Colliders, AMeshWithBadIndicesGetsNoBody) {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Index 7 is out of range for three vertices. Two steps are run so that a later attempt to
    // build the body would show up too.
    mesh->triangles = {0, 1, 7};
    auto& mc = scene.CreateObject("Bad").AddComponent<MeshCollider>();
    mc.SetMesh(mesh);
    Step(2);
    EXPECT_FALSE(mc.body());
}

TEST_F(Colliders, AShapeThatCannotBeBuiltIsReportedOnceAndRetriedWhenChanged) {
    LogCapture capture;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Wrong from the start: no body.
    SceneObject& odd = scene.CreateObject("Odd");
    // Inactive while the bad centre is set, so the first build already sees the NaN. On an active
    // object the body would be made from the default fields first.
    odd.SetActive(false);
    auto& box = odd.AddComponent<BoxCollider>();
    box.center = {nan, 0, 0};
    odd.SetActive(true);
    Step(3);
    EXPECT_FALSE(box.body());
    // Three steps with the same bad value give one error, so a failed shape is not reported again
    // on every step.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "object \"Odd\": BoxCollider:"));
    box.center = {};
    Step();
    EXPECT_TRUE(box.body());
    EXPECT_NEAR(DownHitY({0, 10, 0}), 0.5f, 1e-3f);

    // Going wrong later: the body keeps its last good shape.
    capture.Clear();
    // Unlike the first case, a body exists here. The ray below must still find the old top at 0.5,
    // and the single error shows that a new failure is reported afresh.
    box.center = {0, nan, 0};
    Step(3);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_NEAR(DownHitY({0, 10, 0}), 0.5f, 1e-3f);
    box.center = {0, 2, 0};
    Step();
    EXPECT_NEAR(DownHitY({0, 10, 0}), 2.5f, 1e-3f);
}

// A 100 m square terrain of 11 by 11 samples, shifted by -50 so that its middle lies at the
// origin: sample i stands at -50 + 10 * i metres. Heights are fractions of the 20 m vertical size,
// so the initial 0.5 puts the ground at 10 m.
class TerrainColliders : public ScenePhysics {
  protected:
    TerrainCollider* terrain = nullptr;
    void SetUp() override {
        SceneObject& o = scene.CreateObject("Terrain");
        o.placement().SetPosition({-50, 0, -50});
        terrain = &o.AddComponent<TerrainCollider>();
        terrain->resolution = 11;  // a sample every 10 m
        terrain->size = {100, 20, 100};
        terrain->heights.assign(11 * 11, 0.5f);
        // Made live before the fields were set: the next step builds the grid they describe.
        Step();
    }
};

TEST_F(TerrainColliders, WrittenBlocksMoveTheGroundAndReadBack) {
    EXPECT_NEAR(DownHitY({0, 100, 0}), 10.0f, 1e-2f);
    // Covers samples 4 to 6 on both axes, which is -10 to 10 m, and lowers them to 0.25 * 20 = 5
    // m. The probe at -30 is sample 2, outside the block, and must stay at 10 m.
    terrain->SetHeights(4, 4,
                        {{0.25f, 0.25f, 0.25f}, {0.25f, 0.25f, 0.25f}, {0.25f, 0.25f, 0.25f}});
    // At once, without a step: the point (0, 0) is sample (5, 5).
    EXPECT_NEAR(DownHitY({0, 100, 0}), 5.0f, 1e-2f);
    EXPECT_NEAR(DownHitY({-30, 100, -30}), 10.0f, 1e-2f);
    // The arguments are start x, start z, width and depth, and the result is a list of rows. Entry
    // [0][0] is sample (3, 3), untouched, and [1][1] is (4, 4), the first one written.
    auto block = terrain->GetHeights(3, 3, 3, 2);
    ASSERT_EQ(block.size(), 2u);
    ASSERT_EQ(block[0].size(), 3u);
    EXPECT_FLOAT_EQ(block[0][0], 0.5f);
    EXPECT_FLOAT_EQ(block[1][1], 0.25f);
}

TEST_F(TerrainColliders, BlocksReachingOutsideTheMapAreClipped) {
    // The block would reach sample 11, one past the last, so just 9 and 10 are written on each
    // axis.
    terrain->SetHeights(9, 9, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
    EXPECT_FLOAT_EQ(terrain->HeightAt(10, 10), 1);
    EXPECT_FLOAT_EQ(terrain->HeightAt(8, 8), 0.5f);
    const std::uint32_t version = terrain->heightsVersion();
    // Starting this close to the largest int, start plus width would overflow, so clipping has to
    // cope without forming that sum as an int.
    terrain->SetHeights(std::numeric_limits<int>::max() - 1, -5, {{1, 1, 1}});
    EXPECT_EQ(terrain->heightsVersion(), version) << "nothing was written";
    // Of samples -2 to 0, just (0, 0) lies on the map; its neighbour keeps 0.5.
    terrain->SetHeights(-2, -2, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    EXPECT_FLOAT_EQ(terrain->HeightAt(0, 0), 0);
    EXPECT_FLOAT_EQ(terrain->HeightAt(1, 0), 0.5f);
    auto outside = terrain->GetHeights(std::numeric_limits<int>::max() - 1, 0, 2, 1);
    EXPECT_FLOAT_EQ(outside[0][0], 0);
    // Samples off the map read as 0, and a negative width still yields rows, each of them empty.
    EXPECT_TRUE(terrain->GetHeights(0, 0, -1, 3).front().empty());
    // The ground agrees with the map at the corners that were written.
    EXPECT_NEAR(DownHitY({50 - 1e-3f, 100, 50 - 1e-3f}), 20.0f, 1e-2f);
    // The rays drop 1 mm inside the edges to avoid landing exactly on the border. The ground rises
    // from 0 to 10 m across this cell, so that shift changes the height by about 1 mm, within the
    // tolerance.
    EXPECT_NEAR(DownHitY({-50 + 1e-3f, 100, -50 + 1e-3f}), 0.0f, 1e-2f);
}

TEST_F(Colliders, SceneFilesHoldTheFieldsAndRefuseUnknownOnes) {
    const std::string text = R"({"objects": [
      {"name": "Zone", "position": [0, 0, 10], "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true, "center": [0, 1, 0], "size": [2, 3, 4]}}]},
      {"name": "Prop", "position": [0, 0, 20], "components": [
        {"type": "SphereCollider", "fields": {"radius": 2}},
        {"type": "CapsuleCollider", "enabled": false, "fields": {"radius": 0.3, "height": 1.8}},
        {"type": "RigidBody", "fields": {"mass": 5, "isKinematic": true, "useGravity": false}}]}]})";
    SceneFileResult r = LoadSceneText(scene, text, "physics.scene.json");
    ASSERT_TRUE(r.ok) << r.error;
    auto* zone = scene.FindByName("Zone")->GetComponent<BoxCollider>();
    EXPECT_TRUE(zone->isTrigger);
    EXPECT_EQ(zone->size, (Vector3{2, 3, 4}));
    // Loading alone creates the bodies; no step is run in this test.
    ASSERT_TRUE(zone->body());
    SceneObject& prop = *scene.FindByName("Prop");
    auto* rb = prop.GetComponent<RigidBody>();
    EXPECT_FLOAT_EQ(rb->mass, 5);
    EXPECT_TRUE(physics.world().IsKinematic(rb->body()));
    // A disabled collider is loaded with its fields but gets no body.
    EXPECT_FALSE(prop.GetComponent<CapsuleCollider>()->body());
    // The zone's box is centred at y = 1 and 3 m high, so it spans -0.5 to 2.5 and the ray at y =
    // 0 meets it before the prop at z = 20.
    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 8.0f, 1e-3f);  // the zone's 4 m depth around z = 10

    const Json dump = DumpScene(scene);
    EXPECT_NE(dump.dump().find("\"radius\":2.0"), std::string::npos) << dump.dump();

    SceneFileResult bad = LoadSceneText(
        scene,
        R"({"objects": [{"name": "X", "components": [{"type": "BoxCollider", "fields": {"sise": [1, 1, 1]}}]}]})",
        "bad.scene.json");
    EXPECT_FALSE(bad.ok);
    // The misspelt field has to be named in the message, so that the author of a scene file can
    // find it.
    EXPECT_NE(bad.error.find("sise"), std::string::npos) << bad.error;
}

}  // namespace
}  // namespace korvel::testing

namespace korvel::testing {
namespace {

TEST_F(Colliders, ACopiedObjectGetsBodiesOfItsOwn) {
    SceneObject& original = Box("Crate", {0, 0, 10});
    // Set before copying, so the check on the copy shows that component fields are carried over.
    original.AddComponent<RigidBody>().isKinematic = true;
    SceneObject& copy = scene.Copy(original, nullptr, {0, 0, 20}, Quaternion{});
    auto* a = original.GetComponent<BoxCollider>();
    auto* b = copy.GetComponent<BoxCollider>();
    ASSERT_TRUE(a->body());
    ASSERT_TRUE(b->body());
    EXPECT_NE(a->body(), b->body());
    EXPECT_TRUE(copy.GetComponent<RigidBody>()->isKinematic);
    // The original stands between the ray's start and the copy. Hitting the copy with no step in
    // between shows that the original's body went at once and that the copy did not depend on it.
    scene.DestroyAtOnce(original);
    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->object(), &copy);
}

}  // namespace
}  // namespace korvel::testing
