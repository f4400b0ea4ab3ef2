// The walker on foot: walking, walls, steps, falling and looking about.
#include "packages/walker/first_person_walker.h"

#include <gtest/gtest.h>

#include "engine/component_api.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"

namespace korvel {
namespace {

// Each test gets its own engine with a player already standing on a floor. The capsule is 1.8 m
// high and centred 0.9 m up, so the player's origin lies at its soles, and Feet can read the
// position directly. Hold and Frames drive everything in steps of 1/60 s.
class Walker : public ::testing::Test {
  protected:
    Walker() {
        RegisterPhysicsComponents();
        // A block's position is its centre: 1 m thick at y = -0.5 puts the floor's top at 0, and
        // it ends 20 m out on each side.
        Block("Floor", {0, -0.5f, 0}, {40, 1, 40});
        SceneObject& o = scene.CreateObject("Player");
        o.SetTag("Player");
        o.SetLayer(2);
        auto& c = o.AddComponent<CapsuleCollider>();
        c.radius = 0.3f;
        c.height = 1.8f;
        c.center = {0, 0.9f, 0};
        o.AddComponent<RigidBody>().isKinematic = true;
        head = &scene.CreateObject("Head", &o);
        head->placement().SetLocalPosition({0, 1.6f, 0});
        walker = &o.AddComponent<FirstPersonWalker>();
        walker->head = head;
        player = &o;
    }
    SceneObject& Block(const std::string& name, Vector3 at, Vector3 size) {
        SceneObject& b = scene.CreateObject(name);
        b.placement().SetPosition(at);
        b.AddComponent<BoxCollider>().size = size;
        return b;
    }
    // The press goes in with the first frame and the release with an extra one at the end. In
    // between no events are sent and the key stays down. Holding for 1 s therefore runs 61 frames.
    void Hold(Key key, float seconds) {
        InputEvent down;
        down.key = key;
        engine.Frame(1.0f / 60, {down});
        for (int i = 1; i < static_cast<int>(seconds * 60); ++i) engine.Frame(1.0f / 60);
        InputEvent up;
        up.type = InputEvent::Type::KeyUp;
        up.key = key;
        engine.Frame(1.0f / 60, {up});
    }
    // Events go in with the first frame alone; whatever they press or deflect stays so for the
    // remaining frames.
    void Frames(int n, const std::vector<InputEvent>& first = {}) {
        for (int i = 0; i < n; ++i)
            engine.Frame(1.0f / 60, i == 0 ? first : std::vector<InputEvent>{});
    }
    Vector3 Feet() const { return player->placement().position(); }

    // Must stay above physics and scene: members are built in the order listed, and both are
    // initialised from the engine.
    Engine engine;
    PhysicsSystem& physics = InstallPhysics(engine);
    Scene& scene = engine.scene();
    SceneObject* player = nullptr;
    SceneObject* head = nullptr;
    FirstPersonWalker* walker = nullptr;
};

TEST_F(Walker, WalksForwardAtItsSpeedAndStandsOnTheFloor) {
    Frames(2);
    Hold(Key::W, 1);
    EXPECT_NEAR(Feet().z, 3.5f, 0.15f);
    EXPECT_NEAR(Feet().y, 0, 1e-3);
    EXPECT_TRUE(walker->grounded);
    Hold(Key::Right, 1);  // arrows strafe as WASD do
    EXPECT_NEAR(Feet().x, 3.5f, 0.15f);
}

TEST_F(Walker, AWallStopsItAndItSlidesAlong) {
    Block("Wall", {0, 1.5f, 2}, {10, 3, 0.2f});
    Frames(2);
    Hold(Key::W, 2);
    // The wall's near face is at 2 - 0.1 = 1.9, and the capsule's 0.3 m radius stops the centre at
    // 1.6. The lower bound below shows that the walker did get there.
    EXPECT_LT(Feet().z, 2 - 0.1f - 0.3f + 0.01f);
    EXPECT_GT(Feet().z, 1.4f);
    // Pushing diagonally into the wall slides along it.
    InputEvent d;
    d.key = Key::D;
    // D is never released, so it is still down when Hold adds W, which makes the push diagonal.
    Frames(1, {d});
    Hold(Key::W, 1);
    EXPECT_GT(Feet().x, 2.5f);
    EXPECT_LT(Feet().z, 1.61f);
}

TEST_F(Walker, ClimbsAStepButNotAWall) {
    Block("Step", {0, 0.15f, 3}, {4, 0.3f, 2});
    Block("Ledge", {0, 0.35f, 8}, {4, 0.7f, 2});
    Frames(2);
    // About 3.2 m at 3.5 m/s, which ends on the step (z from 2 to 4). Two more seconds would carry
    // it beyond z = 10 if the ledge, whose face is at z = 7, let it by.
    Hold(Key::W, 0.9f);
    EXPECT_NEAR(Feet().y, 0.3f, 1e-3);  // on top of the 0.3 m step
    Hold(Key::W, 2);
    EXPECT_LT(Feet().z, 7 - 0.3f + 0.01f);  // the 0.7 m ledge is a wall
}

TEST_F(Walker, FallsOffAnEdgeUnderGravity) {
    // Its top is at y = -2 and it begins at z = 20, where the main floor ends. Half a second of
    // walking from 19.5 crosses that edge, and the 90 idle frames leave time to land.
    Block("Pit floor", {0, -2.5f, 30}, {40, 1, 20});
    player->placement().SetPosition({0, 0, 19.5f});
    Frames(2);
    Hold(Key::W, 0.5f);
    EXPECT_FALSE(walker->grounded);
    EXPECT_LT(walker->verticalSpeed, 0);
    Frames(90);
    EXPECT_TRUE(walker->grounded);
    EXPECT_NEAR(Feet().y, -2, 1e-3);
}

TEST_F(Walker, TriggersDoNotBlockIt) {
    SceneObject& zone = Block("Zone", {0, 1, 2}, {4, 2, 1});
    // The zone fills z from 1.5 to 2.5 and stands 2 m high, too tall to step over. As a solid box
    // it would stop the walker near z = 1.2.
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    Frames(2);
    Hold(Key::W, 1);
    EXPECT_GT(Feet().z, 3);
}

TEST_F(Walker, TheMouseTurnsItAndTiltsTheHeadWithinLimits) {
    InputEvent move;
    move.type = InputEvent::Type::MouseMove;
    move.position = {640, 360};
    Frames(1, {move});  // where the mouse starts: no turn
    EXPECT_EQ(walker->yaw, 0);
    move.position = {740, 360};
    Frames(1, {move});
    EXPECT_NEAR(walker->yaw, 100 * walker->mouseLook, 1e-4);
    EXPECT_NEAR(player->placement().eulerAngles().y, walker->yaw, 1e-3);
    move.position = {740, 2000};  // far up: the head stops at the limit
    Frames(1, {move});
    // A larger y means further up, and looking up is negative pitch. The limit is compared exactly
    // because the value is clamped to it.
    EXPECT_EQ(walker->pitch, -walker->maxPitch);
    // Forward now follows the turn.
    Hold(Key::W, 1);
    EXPECT_GT(Feet().x, 1);
}

TEST_F(Walker, TheHeldCursorTurnsItWithoutEndAndAPauseLetsItGo) {
    Frames(1);
    EXPECT_TRUE(Screen::cursorLocked());
    InputEvent move;
    move.type = InputEvent::Type::MouseMove;
    move.position = {1279, 360};  // the window's edge: only the device's motion changes
    move.motion = {100, 0};
    // The position repeats, so turning by the change in position would give nothing after the
    // first event. Three motions of 100 must add up to 300.
    for (int i = 0; i < 3; ++i) Frames(1, {move});
    EXPECT_NEAR(walker->yaw, 300 * walker->mouseLook, 1e-3);
    Time::SetTimeScale(0);  // paused: the cursor is free for the pause screen's buttons
    Frames(1);
    EXPECT_FALSE(Screen::cursorLocked());
    Time::SetTimeScale(1);
    Frames(1);
    EXPECT_TRUE(Screen::cursorLocked());
    scene.Destroy(*player);
    Frames(1);
    EXPECT_FALSE(Screen::cursorLocked());
}

TEST_F(Walker, TheGamepadSticksWalkAndLook) {
    InputEvent stick;
    stick.type = InputEvent::Type::Axis;
    stick.axis = "Vertical";
    stick.value = 1;
    InputEvent look;
    look.type = InputEvent::Type::Axis;
    look.axis = "LookX";
    look.value = 0.5f;
    // The axis events are sent once and keep their values, so half deflection for a second turns
    // the walker about 60 degrees while it walks.
    Frames(60, {stick, look});
    EXPECT_NEAR(walker->yaw, 60, 2);
    EXPECT_GT(Feet().Magnitude(), 3);
}

}  // namespace
}  // namespace korvel
