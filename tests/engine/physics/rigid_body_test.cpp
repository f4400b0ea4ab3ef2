// Rigid bodies on scene objects: placements follow dynamic bodies, the kinematic switch (field
// and setter), velocities written by the game, teleports by hand, colliders that follow a
// rigid body above them, rigid bodies coming and going, bad mass values.
#include <algorithm>
#include <limits>
#include <memory>

#include "engine/scene/scene_file.h"
#include "tests/engine/physics/scene_physics_fixture.h"

namespace korvel::testing {
namespace {

using RigidBodies = ScenePhysics;

SceneObject& Crate(Scene& scene, const char* name, Vector3 at, bool kinematic) {
    SceneObject& o = scene.CreateObject(name);
    o.placement().SetPosition(at);
    o.AddComponent<BoxCollider>();
    o.AddComponent<RigidBody>().isKinematic = kinematic;
    return o;
}

TEST_F(RigidBodies, APlacementFollowsItsFallingBodyAndTheVelocityIsReadBack) {
    SceneObject& crate = Crate(scene, "Crate", {0, 10, 0}, false);
    Step(25);  // 0.5 s
    const float t = 25 * Time::physicsStep();
    EXPECT_NEAR(crate.placement().position().y, 10 - 0.5f * 9.81f * t * t, 0.1f);
    EXPECT_NEAR(crate.GetComponent<RigidBody>()->velocity.y, -9.81f * t, 0.1f);
}

TEST_F(RigidBodies, TheKinematicSwitchHoldsAndReleasesTheBody) {
    SceneObject& crate = Crate(scene, "Crate", {0, 5, 0}, true);
    RigidBody& rb = *crate.GetComponent<RigidBody>();
    Step(20);
    EXPECT_FLOAT_EQ(crate.placement().position().y, 5);

    rb.isKinematic = false;  // the field: taken up before the next step
    Step(20);
    const float released = crate.placement().position().y;
    EXPECT_LT(released, 4.5f);

    rb.SetKinematic(true);  // the setter: at once
    EXPECT_TRUE(physics.world().IsKinematic(rb.body()));
    Step(20);
    EXPECT_FLOAT_EQ(crate.placement().position().y, released);

    rb.SetKinematic(false);  // let go again: it starts at rest
    EXPECT_EQ(rb.velocity, Vector3{});
    Step();
    EXPECT_NEAR(rb.velocity.y, -9.81f * Time::physicsStep(), 1e-3f);
}

TEST_F(RigidBodies, AKinematicBodyMovedByHandSweepsIntoATrigger) {
    SceneObject& crate = Crate(scene, "Crate", {0, 0, -10}, true);
    Record(Box("Zone", {0, 0, 0}, {2, 2, 2}, true));
    Step(2);
    EXPECT_TRUE(log.empty());
    crate.placement().SetPosition({0, 0, 0});
    Step(2);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Zone enter Crate", "Zone stay Crate"}));
}

TEST_F(RigidBodies, VelocitiesWrittenByTheGameReachTheBody) {
    SceneObject& ball = Ball("Ball", {0, 0, 0}, {});
    RigidBody& rb = *ball.GetComponent<RigidBody>();
    rb.velocity = {10, 0, 0};
    Step(10);
    EXPECT_NEAR(ball.placement().position().x, 10 * 10 * Time::physicsStep(), 1e-3f);
    rb.SetVelocity({0, 0, 0});
    Step(5);
    EXPECT_NEAR(ball.placement().position().x, 2.0f, 1e-3f);
}

TEST_F(RigidBodies, MovingTheObjectByHandTeleportsItsBodyKeepingTheVelocity) {
    SceneObject& ball = Ball("Ball", {0, 0, 0}, {1, 0, 0});
    Step(5);
    ball.placement().SetPosition({100, 0, 0});
    Step(5);
    EXPECT_NEAR(ball.placement().position().x, 100 + 5 * Time::physicsStep(), 1e-3f);
    auto hit = Physics::Raycast({ball.placement().position().x, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->object(), &ball);
}

TEST_F(RigidBodies, CollidersBelowARigidBodyFollowItWithoutTouchingIt) {
    Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    SceneObject& car = Crate(scene, "Car", {0, 3, 0}, false);
    car.GetComponent<BoxCollider>()->size = {2, 1, 4};
    SceneObject& roof = scene.CreateObject("Roof", &car);
    roof.placement().SetLocalPosition({0, 0.6f, 0});
    roof.AddComponent<BoxCollider>().size = {1.8f, 0.6f, 2};  // overlaps the car's own box
    SceneObject& sensor = scene.CreateObject("Sensor", &car);
    sensor.SetLayer(Layers::kIgnoreRaycast);
    auto& s = sensor.AddComponent<SphereCollider>();
    s.radius = 3;
    s.isTrigger = true;
    Record(car);
    Record(roof);
    Record(sensor);
    Step(100);

    // It fell straight and came to rest on its own box, untouched by its roof.
    EXPECT_NEAR(car.placement().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(car.placement().position().x, 0, 1e-3f);
    EXPECT_NEAR(car.placement().eulerAngles().y, 0, 1e-2f);
    for (const std::string& l : Events()) {
        EXPECT_EQ(l.find(" Car"), std::string::npos) << l;
        EXPECT_EQ(l.find(" Roof"), std::string::npos) << l;
        EXPECT_EQ(l.find(" Sensor"), std::string::npos) << l;
    }
    // The car landed on the ground, which is inside the sensor.
    const std::vector<std::string> ev = Events();
    EXPECT_NE(std::find(ev.begin(), ev.end(), "Car hit Ground"), ev.end());
    EXPECT_NE(std::find(ev.begin(), ev.end(), "Sensor enter Ground"), ev.end());
    // The roof's body came along.
    auto hit = Physics::Raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->object(), &roof);
    EXPECT_NEAR(hit->point.y, 0.5f + 0.6f + 0.3f, 0.06f);
}

TEST_F(RigidBodies, ARigidBodyAddedOrRemovedChangesWhatMovesTheCollider) {
    SceneObject& crate = Box("Crate", {0, 5, 0});
    Step(5);
    EXPECT_FLOAT_EQ(crate.placement().position().y, 5);
    RigidBody& rb = crate.AddComponent<RigidBody>();
    Step(5);
    EXPECT_LT(crate.placement().position().y, 5);
    EXPECT_EQ(physics.world().GetType(crate.GetComponent<Collider>()->body()), BodyType::Dynamic);
    scene.DestroyAtOnce(rb);
    EXPECT_EQ(physics.world().GetType(crate.GetComponent<Collider>()->body()), BodyType::Static);
    const float held = crate.placement().position().y;
    Step(5);
    EXPECT_FLOAT_EQ(crate.placement().position().y, held);
}

// What moves a collider is looked up again whenever it may have changed: a rigid body switched
// off and on, the object put under a moving rigid body and taken out again.
TEST_F(RigidBodies, ACollidersMoverFollowsRigidBodiesSwitchedAndObjectsReparented) {
    SceneObject& crate = Crate(scene, "Crate", {0, 5, 0}, false);
    RigidBody& rb = *crate.GetComponent<RigidBody>();
    rb.SetEnabled(false);
    Step(5);
    EXPECT_FLOAT_EQ(crate.placement().position().y, 5);
    rb.SetEnabled(true);
    Step(5);
    EXPECT_LT(crate.placement().position().y, 5);

    SceneObject& carrier = Crate(scene, "Carrier", {10, 30, 0}, false);
    SceneObject& sign = Box("Sign", {10, 20, 0});
    Step(5);
    EXPECT_FLOAT_EQ(sign.placement().position().y, 20);
    sign.SetParent(&carrier);
    Step(30);
    // Carried down with the falling carrier, and found there.
    const float carried = sign.placement().position().y;
    EXPECT_LT(carried, 19);
    auto hit = Physics::Raycast({10, 25, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->object(), &sign);
    // Followers are swept to where their objects are at the start of each step: one step
    // behind a carrier falling at 6 m/s.
    EXPECT_NEAR(hit->point.y, carried + 0.5f, 0.15f);
    // Let go, it stays where it was left.
    sign.SetParent(nullptr);
    Step(5);
    EXPECT_FLOAT_EQ(sign.placement().position().y, carried);
    hit = Physics::Raycast({10, 25, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NE(&hit->collider->object(), &carrier);
    EXPECT_NEAR(hit->point.y, carried + 0.5f, 1e-3f);
}

TEST_F(RigidBodies, ABadMassIsReportedOnceAndTheLastGoodOneKept) {
    SceneObject& crate = Crate(scene, "Crate", {0, 5, 0}, false);
    RigidBody& rb = *crate.GetComponent<RigidBody>();
    rb.mass = 20;
    Step();
    EXPECT_FLOAT_EQ(physics.world().GetMass(rb.body()), 20);
    LogCapture capture;
    rb.mass = -1;
    Step(3);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(
        capture.Contains(LogLevel::Error, "object \"Crate\": RigidBody: mass must be a positive"));
    EXPECT_FLOAT_EQ(physics.world().GetMass(rb.body()), 20);
}

}  // namespace
}  // namespace korvel::testing

namespace korvel::testing {
namespace {

TEST_F(RigidBodies, APlacementThatIsNotFiniteIsReportedOnceAndNeverStopsTheFrame) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    LogCapture capture;
    SceneObject& ball = Ball("Ball", {0, 0, 0}, {1, 0, 0});
    Step(2);
    ball.placement().SetPosition({nan, 0, 0});
    Step(3);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    ball.placement().SetPosition({5, 0, 0});
    Step();
    EXPECT_NEAR(ball.placement().position().x, 5 + Time::physicsStep(), 1e-3f);

    // Born somewhere impossible: no body until it is placed properly.
    capture.Clear();
    SceneObject& lost = scene.CreateObject("Lost");
    lost.placement().SetPosition({0, nan, 0});
    auto& box = lost.AddComponent<BoxCollider>();
    Step(3);
    EXPECT_FALSE(box.body());
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    lost.placement().SetPosition({0, 0, 50});
    Step();
    EXPECT_TRUE(box.body());
}

}  // namespace
}  // namespace korvel::testing

namespace korvel::testing {
namespace {

TEST_F(RigidBodies, ItsValuesReachTheBodyWhicheverComponentComesFirst) {
    // Loaded with every field in place before anything comes alive.
    const std::string rb =
        R"({"type": "RigidBody", "fields": {"useGravity": false, "velocity": [1, 0, 0], "mass": 3, "drag": 0}})";
    const std::string box = R"({"type": "BoxCollider"})";
    const std::string text = R"({"objects": [{"name": "A", "components": [)" + box + ", " + rb +
                             R"(]}, {"name": "B", "position": [0, 0, 10], "components": [)" + rb +
                             ", " + box + "]}]}";
    SceneFileResult r = LoadSceneText(scene, text, "order.scene.json");
    ASSERT_TRUE(r.ok) << r.error;
    Step(10);
    for (const char* name : {"A", "B"}) {
        SceneObject& o = *scene.FindByName(name);
        EXPECT_NEAR(o.placement().position().x, 10 * Time::physicsStep(), 1e-3f) << name;
        EXPECT_NEAR(o.placement().position().y, 0, 1e-4f) << name;
        EXPECT_FLOAT_EQ(physics.world().GetMass(o.GetComponent<RigidBody>()->body()), 3) << name;
    }
}

TEST_F(RigidBodies, AMeshUnderARigidBodyFollowsItsPlacementAndNeverFalls) {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}};
    mesh->triangles = {0, 1, 2};
    SceneObject& o = scene.CreateObject("Ramp");
    o.placement().SetPosition({0, 5, 0});
    o.AddComponent<MeshCollider>().SetMesh(mesh);
    RigidBody& rb = o.AddComponent<RigidBody>();
    Step(10);
    EXPECT_FALSE(rb.body()) << "a mesh never carries the rigid body";
    EXPECT_FLOAT_EQ(o.placement().position().y, 5);
    o.placement().SetPosition({0, 2, 0});
    Step();
    auto hit = Physics::Raycast({-0.5f, 10, 0.5f}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 2, 1e-3f);
}

}  // namespace
}  // namespace korvel::testing
