// The trigger zones: fog zones blending the scene's fog (one active zone, the 5 % stop test
// with its strict comparisons), subway zones switching their two lists, respawn zones putting
// the driven car back into the world. Only bodies tagged "Player" count.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/component_api.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "game/controller/korvel_game.h"
#include "packages/vehicle/vehicle_controller.h"
#include "tests/packages/driving_fixture.h"
#include "world/fog_trigger.h"
#include "world/player_respawner.h"
#include "world/subway_trigger.h"

namespace korvel::testing {
namespace {

// Checks the zones mostly by calling OnBodyEnter on them directly and then running frames, so that
// entry and blending can be judged apart; one test lets the physics service report the entry
// instead. Zones builds a bare scene with one tagged and one untagged body, while Respawning
// builds on Driving for its ground and a car that can really stand on it. Render settings, the
// time scale and the active fog trigger outlive a single scene, so fixtures and tests set what
// they depend on. The 0.1 s step makes a blend at speed 1 close a tenth of the gap per frame.
constexpr float kDt = 0.1f;

class Zones : public ::testing::Test {
  protected:
    Zones() {
        RegisterPhysicsComponents();
        // The fog sits in global render settings, so without this a test would start from whatever
        // an earlier one left there.
        RenderSettings::Reset();
        Time::SetTimeScale(1);
        player = &Body("Car", "Player");
        stranger = &Body("Crate", "Untagged");
    }
    ~Zones() override { RenderSettings::Reset(); }

    BoxCollider& Body(const char* name, const char* tag) {
        SceneObject& o = scene.CreateObject(name);
        o.SetTag(tag);
        return o.AddComponent<BoxCollider>();
    }
    // Overloaded with the accessor below: with arguments it builds a trigger zone, without them it
    // returns the current global fog that the zones blend.
    FogTrigger& Fog(Color color, float density, float speed = 1) {
        SceneObject& o = scene.CreateObject("FogZone");
        o.AddComponent<BoxCollider>().isTrigger = true;
        auto& z = o.AddComponent<FogTrigger>();
        z.fogColor = color;
        z.targetDensity = density;
        z.changeTimeSpeed = speed;
        return z;
    }
    static FogDesc& Fog() { return RenderSettings::Current().fog; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kDt);
    }

    Engine engine;
    // Bound to the engine above, which must stay declared first: members are initialised in
    // declaration order, and the constructor body already creates objects through this reference.
    Scene& scene = engine.scene();
    BoxCollider* player = nullptr;
    BoxCollider* stranger = nullptr;
};

TEST_F(Zones, FogBlendsExponentiallyAndStopsWithinFivePercent) {
    // Mid-grey makes red rise and green fall under the same blend, so both directions are covered.
    Fog().color = {0.5f, 0.5f, 0.5f, 1};
    Fog().density = 0.01f;
    FogTrigger& a = Fog({1, 0, 0, 1}, 0.05f);
    a.OnBodyEnter(*player);
    EXPECT_TRUE(a.isColorChange);
    EXPECT_EQ(FogTrigger::activeTrigger.get(), &a);
    int frames = 0;
    // The cap turns a blend that fails to stop into a wrong frame count instead of a hang.
    while (a.isColorChange && frames < 1000) {
        Frames(1);
        ++frames;
    }
    // Each frame closes a tenth of the gap: 0.04 × 0.9^n ≤ 0.0025 first at n = 27.
    EXPECT_EQ(frames, 27);
    EXPECT_LT(Fog().density, 0.05f);
    EXPECT_GE(Fog().density, 0.95f * 0.05f);
    // Colour uses the same factor as density: 0.9^27 ≈ 0.058 of the gap is left, so red ends near
    // 0.971 and green near 0.029.
    EXPECT_NEAR(Fog().color.r, 1 - 0.5f * std::pow(0.9f, 27.0f), 1e-4);
    EXPECT_NEAR(Fog().color.g, 0.5f * std::pow(0.9f, 27.0f), 1e-4);
    // Leaving changes nothing, and the fog stays where the blend ended.
    const float d = Fog().density;
    Frames(10);
    EXPECT_FLOAT_EQ(Fog().density, d);
}

TEST_F(Zones, EnteringASecondZoneStopsTheFirstAndBlendsFromTheCurrentFog) {
    Fog().density = 0.01f;
    FogTrigger& a = Fog({1, 0, 0, 1}, 0.05f);
    FogTrigger& b = Fog({0, 0, 1, 1}, 0.02f);
    a.OnBodyEnter(*player);
    Frames(3);
    // Three frames leave 0.9³ = 0.729 of the 0.04 gap, which puts the density at about 0.02084.
    const float afterA = 0.05f - 0.04f * std::pow(0.9f, 3.0f);
    EXPECT_NEAR(Fog().density, afterA, 1e-6);
    b.OnBodyEnter(*player);
    EXPECT_FALSE(a.isColorChange);
    EXPECT_TRUE(b.isColorChange);
    EXPECT_EQ(FogTrigger::activeTrigger.get(), &b);
    Frames(1);
    // The second blend starts from that density and not from the original 0.01: 0.02084 − 0.00084
    // × 0.1 ≈ 0.02076.
    EXPECT_NEAR(Fog().density, afterA + (0.02f - afterA) * 0.1f, 1e-6);

    // Re-entering the active zone restarts its blend; the slot stays with it.
    b.StopUpdateFog();
    // The stop above makes b idle whatever its last frame did, so the flag checked next can only
    // come from this entry.
    b.OnBodyEnter(*player);
    EXPECT_TRUE(b.isColorChange);
    EXPECT_FALSE(a.isColorChange);
    EXPECT_EQ(FogTrigger::activeTrigger.get(), &b);
}

TEST_F(Zones, ATargetEqualToTheDensityNeverEndsAndTheColourConverges) {
    Fog().color = {0, 0, 0, 1};
    Fog().density = 0.03f;
    FogTrigger& z = Fog({0.2f, 0.6f, 1, 1}, 0.03f);
    z.OnBodyEnter(*player);
    // After 200 frames less than a billionth of the colour gap remains (0.9^200), yet the blend
    // must still be running.
    Frames(200);
    EXPECT_TRUE(z.isColorChange);
    EXPECT_FLOAT_EQ(Fog().density, 0.03f);
    EXPECT_NEAR(Fog().color.b, 1, 1e-4);
    EXPECT_NEAR(Fog().color.g, 0.6f, 1e-4);
}

TEST_F(Zones, AFastZoneTakesItsFogInOneFrameAndKeepsRunning) {
    Fog().density = 0.01f;
    FogTrigger& z = Fog({0, 1, 0, 1}, 0.04f, 50);  // 0.1 s × 50 ≥ 1
    z.OnBodyEnter(*player);
    Frames(1);
    // The factor of 5 has to be capped at 1; uncapped, the density would overshoot to 0.01 + 0.03
    // × 5 = 0.16.
    EXPECT_FLOAT_EQ(Fog().density, 0.04f);
    EXPECT_FLOAT_EQ(Fog().color.g, 1);
    EXPECT_TRUE(z.isColorChange);  // exactly on the target: the strict tests never stop it
}

TEST_F(Zones, OnlyThePlayerCounts) {
    Fog().density = 0.01f;
    FogTrigger& z = Fog({1, 1, 1, 1}, 0.05f);
    // The slot is static and may still hold a value from before this test, so it is emptied to
    // make the check below meaningful.
    FogTrigger::activeTrigger = nullptr;
    z.OnBodyEnter(*stranger);
    Frames(5);
    EXPECT_FALSE(z.isColorChange);
    EXPECT_FALSE(FogTrigger::activeTrigger);
    EXPECT_FLOAT_EQ(Fog().density, 0.01f);

    SceneObject& shown = scene.CreateObject("Shown");
    SubwayTrigger& subway = scene.CreateObject("Subway").AddComponent<SubwayTrigger>();
    // The object starts active, so only a state of false would show that the stranger had wrongly
    // switched it.
    subway.activeState = false;
    subway.subwayObjects = {&shown};
    subway.OnBodyEnter(*stranger);
    EXPECT_TRUE(shown.activeSelf());
}

TEST_F(Zones, SubwayZonesSwitchBothListsEitherWay) {
    SceneObject& tunnel = scene.CreateObject("Tunnel");
    SceneObject& street = scene.CreateObject("Street");
    SubwayTrigger& z = scene.CreateObject("Subway").AddComponent<SubwayTrigger>();
    // The null entry checks that an empty slot in a list is skipped rather than dereferenced.
    z.subwayObjects = {&tunnel, nullptr};
    z.deactivateObjects = {&street};
    // Both objects start active; going back to true at the end shows that a zone can be used
    // repeatedly and is not a one-time switch.
    for (bool state : {true, false, true}) {
        z.activeState = state;
        z.OnBodyEnter(*player);
        EXPECT_EQ(tunnel.activeSelf(), state);
        EXPECT_EQ(street.activeSelf(), !state);
    }
}

// The zone's hidden shape, and a player's body reaching a zone through the physics service.
TEST_F(Zones, AZoneIsInvisibleAndHearsThePlayersCarDriveIn) {
    InstallPhysics(engine);
    FogTrigger& z = Fog({1, 0, 0, 1}, 0.05f);
    z.object().placement().SetLocalScale({10, 10, 10});
    // Added after the zone itself, so the zone cannot have hidden it on being added; the hiding
    // must have happened by the end of the first frame.
    auto& shape = z.object().AddComponent<MeshRenderer>();
    for (BoxCollider* body : {stranger, player}) {
        body->object().placement().SetPosition({-20, 0, 0});
        auto& rb = body->object().AddComponent<RigidBody>();
        rb.useGravity = false;
        // At 20 m/s a body covers 2 m per frame: the player is at about x = −18 after the first
        // frame and x = 2, near the zone's centre, after eleven.
        rb.velocity = {20, 0, 0};
    }
    stranger->object().placement().SetPosition({-20, 0, 30});  // passes beside the zone
    Frames(1);
    EXPECT_FALSE(shape.enabled());
    EXPECT_FALSE(z.isColorChange);
    Frames(10);
    EXPECT_TRUE(z.isColorChange);
    EXPECT_EQ(FogTrigger::activeTrigger.get(), &z);
}

// Puts a settled car at x = 10, z = −500 and a game that refers to it, so each test can read the
// respawn distance straight from the coordinates.
class Respawning : public Driving {
  protected:
    Respawning() {
        Ground(1400);
        car = &Car("PlayerCar", 10, -500);
        car->object().SetTag("Player");
        // Frames here yields a number of steps for Step to run, unlike Zones::Frames, which runs
        // the frames itself.
        for (int i = 0; i < Frames(1); ++i) Step();  // settle on the wheels
        game = &scene.CreateObject("Game").AddComponent<KorvelGame>();
        Time::SetTimeScale(1);
        game->carController = car;
        game->car = &car->object();
    }
    // The facing matters because the car is moved along the zone's forward direction, wherever it
    // entered from.
    PlayerRespawner& Zone(Vector3 facing) {
        SceneObject& o = scene.CreateObject("Border");
        o.placement().SetRotation(Quaternion::LookRotation(facing));
        return o.AddComponent<PlayerRespawner>();
    }

    VehicleController* car = nullptr;
    KorvelGame* game = nullptr;
};

TEST_F(Respawning, TheCarMovesAlongTheZonesForwardAndIsResetOnPhysics) {
    PlayerRespawner& zone = Zone(Vector3::Forward());
    Step();
    Placement& p = car->placement();
    // The height is set to 0 so that the height after the reset equals the lift alone; pitch 20
    // and roll 40 must vanish while the heading of 30 stays.
    p.SetPositionAndRotation({10, 0, -500}, Quaternion::Euler(20, 30, 40));  // tumbling
    auto& rb = car->object().RequireComponent<RigidBody>();
    rb.SetVelocity({0, -5, -30});
    zone.OnBodyEnter(car->object().RequireComponent<BoxCollider>());
    // Moved 50 m along +z; the reset levels it on its heading, lifts it and stops it.
    EXPECT_NEAR(p.position().x, 10, 1e-3);
    EXPECT_NEAR(p.position().z, -450, 1e-3);
    EXPECT_NEAR(p.position().y, car->settings.resetLift, 1e-3);
    EXPECT_NEAR(Angle(p.up(), Vector3::Up()), 0, 0.1);
    EXPECT_NEAR(p.eulerAngles().y, 30, 0.5);
    EXPECT_EQ(rb.velocity, Vector3{});
    // A body left kinematic would hang in the air instead of landing in the steps below.
    EXPECT_FALSE(rb.isKinematic);
    // It lands and stands where it was put.
    Step(Frames(2));
    EXPECT_NEAR(p.position().z, -450, 0.3);
    EXPECT_LT(Tilt(*car), 3);
}

TEST_F(Respawning, OneCarModeMovesTheDummyAndOnlyThePlayerCounts) {
    PlayerRespawner& zone = Zone(Vector3::Left());
    // Replaces the default distance, so x goes from 10 to 10 − 20 = −10.
    zone.respDistanceFromBorder = 20;
    game->isOneCarController = true;
    game->carDummy = &car->object();
    game->car = &scene.CreateObject("Model");  // shown only, never moved
    Step();
    BoxCollider& other = scene.CreateObject("Crate").AddComponent<BoxCollider>();
    zone.OnBodyEnter(other);
    EXPECT_NEAR(car->placement().position().x, 10, 0.05);
    zone.OnBodyEnter(car->object().RequireComponent<BoxCollider>());
    EXPECT_NEAR(car->placement().position().x, -10, 0.05);
    // Only the dummy carries the physics body; the model must stay at the origin where it was
    // created.
    EXPECT_EQ(game->car->placement().position(), Vector3{});
    EXPECT_FALSE(car->object().RequireComponent<RigidBody>().isKinematic);
}

// Without a game controller (a scene that only drives) the zone resets the car that entered.
TEST_F(Respawning, WithoutAGameTheCarThatEnteredIsPutBack) {
    // Destroyed immediately, not at the end of a frame, so the zone finds no game; the fixture's
    // game pointer must not be used after this.
    scene.DestroyAtOnce(game->object());
    PlayerRespawner& zone = Zone(Vector3::Back());
    Step();
    // The car stands on its wheels here, so the lift is measured from its current height and not
    // from the ground.
    const float standing = car->placement().position().y;
    zone.OnBodyEnter(car->object().RequireComponent<BoxCollider>());
    EXPECT_NEAR(car->placement().position().z, -550, 0.05);
    EXPECT_NEAR(car->placement().position().y, standing + car->settings.resetLift, 1e-3);
}

}  // namespace
}  // namespace korvel::testing
