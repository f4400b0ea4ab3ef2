// The station's interactive objects: gates, the service door, the ticket and vending machines,
// the respawn zone, the demo message and the probe refresh.
#include "engine/effects/reflection_probe.h"
#include "engine/render/mesh_renderer.h"
#include "station/interactables/bake_all_probes.h"
#include "station/interactables/gate.h"
#include "station/interactables/remove_demo_message.h"
#include "station/interactables/respawner.h"
#include "station/interactables/service_door.h"
#include "station/interactables/ticket_machine.h"
#include "station/interactables/vending_machine.h"
#include "tests/station/station_fixture.h"

namespace korvel::testing {
namespace {

using Interactables = StationTest;

// ---- Gate ----

class GateTest : public StationTest {
  protected:
    // The trigger volume covers -1 to 1 in x and z and 0 to 2 in y. The blade's collider is what
    // blocks the way, and its enabled flag tells the tests whether the gate is shut. The sound
    // lasts 5 s so that the voice of a first entry is still playing, and counted, when a second
    // body enters a second later.
    void SetUp() override {
        SceneObject& g = scene.CreateObject("Gate");
        g.placement().SetPosition({0, 0, 0});
        Zone(g, {2, 2, 2}, {0, 1, 0});
        SceneObject& arm = scene.CreateObject("Arm", &g);
        blade = &scene.CreateObject("Blade", &arm).AddComponent<BoxCollider>();
        gate = &g.AddComponent<Gate>();
        gate->gates = {&arm};
        gate->gateSound = Clip("gate", 5);
    }
    BoxCollider* blade = nullptr;
    Gate* gate = nullptr;
};

TEST_F(GateTest, TwoBodiesASecondApartOpenItForThreeSecondsFromTheFirst) {
    // The gate runs one frame with nobody near, so the entry that follows is a fresh one.
    Step();
    Body("A", {0, 0, 0});
    Step(2);
    // Taken after two steps, so the entry itself may lie a step earlier than this.
    const double first = Now();
    EXPECT_FALSE(blade->enabled());
    EXPECT_EQ(Playing("gate"), 1);
    Seconds(1);
    Body("B", {0.5f, 0, 0}, "Untagged");  // no tag test
    Step(2);
    EXPECT_EQ(Playing("gate"), 2);
    // The 0.03 s margin absorbs that uncertainty of a 0.02 s step. The three steps after the loop
    // then carry the time past the 3 s mark.
    while (Now() < first + 3 - 0.03) {
        EXPECT_FALSE(blade->enabled()) << Now();
        Step();
    }
    Step(3);
    EXPECT_TRUE(blade->enabled());  // back 3 s after the first entry, though B is still inside
    // B entered about 1 s after A, so a timer of its own would run out near 4 s. This looks at
    // about 4.5 s and finds that neither B's entry nor its staying inside has opened the gate
    // again.
    Seconds(1.5);
    EXPECT_TRUE(blade->enabled());
}

TEST_F(GateTest, WithoutPartsItSaysSoAndGoes) {
    // The list is emptied before the first frame, so the gate meets it empty when it starts.
    gate->gates.clear();
    LogCapture log;
    Step(2);
    EXPECT_TRUE(log.Contains(
        LogLevel::Info, "Gate has no rotating parts assigned in inspector. Ignoring this gate"));
    EXPECT_FALSE(scene.FindComponentOfType<Gate>());
}

// ---- ServiceDoor ----

class ServiceDoorTest : public StationTest {
  protected:
    // The door stands at the origin and the player on the x axis, so playerDistance is the
    // distance between them. The player is created and tagged first because the door looks for
    // that tag when it starts.
    ServiceDoor& Make(float playerDistance) {
        player = &scene.CreateObject("Player");
        player->SetTag("Player");
        player->placement().SetPosition({playerDistance, 0, 0});
        SceneObject& d = scene.CreateObject("Door");
        door = &d.AddComponent<ServiceDoor>();
        door->openSound = Clip("open");
        door->closeSound = Clip("close");
        return *door;
    }
    float Yaw() const { return door->placement().localEulerAngles().y; }
    SceneObject* player = nullptr;
    ServiceDoor* door = nullptr;
};

TEST_F(ServiceDoorTest, OpensFrom2point9UnitsWithTheSoundAtOnceAndTheSwingAfter) {
    Make(2.9f);
    Step();
    EXPECT_TRUE(door->isPlayerInRange());
    Step();
    EXPECT_TRUE(Label("Press E to open"));
    InputEvent down;
    down.key = Key::E;
    // The key events are sent by hand here because PressE would also run the key-up frame, and the
    // yaw has to be read after the very first frame of the swing.
    Step(1, {down});
    EXPECT_EQ(Playing("open"), 1);
    const float first = Yaw();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 45);  // the first step, in the frame of the press
    InputEvent up;
    up.type = InputEvent::Type::KeyUp;
    up.key = Key::E;
    Step(1, {up});
    Seconds(2);
    EXPECT_TRUE(door->isOpen());
    EXPECT_NEAR(Yaw(), 90, 0.5f);
    Step();
    EXPECT_TRUE(Label("Press E to close"));
    PressE();
    EXPECT_EQ(Playing("close"), 1);
    Seconds(2);
    EXPECT_FALSE(door->isOpen());
    const float y = Yaw();
    // A closed door may settle a hair below zero, which an angle kept in 0 to 360 shows as, say,
    // 359.8. Taking the smaller of y and 360 - y turns that into 0.2.
    EXPECT_LT(std::min(y, 360 - y), 0.5f);
}

TEST_F(ServiceDoorTest, At3UnitsNothingHappensAndThePromptGoes) {
    Make(2.9f);
    Step(2);
    // The player starts in range and steps back to exactly 3, so the limit itself is shown to be
    // outside, and the prompt has to disappear again.
    player->placement().SetPosition({3, 0, 0});
    Step(2);
    EXPECT_FALSE(door->isPlayerInRange());
    EXPECT_FALSE(Label("Press E to open"));
    PressE();
    Seconds(1);
    EXPECT_EQ(Playing("open"), 0);
    EXPECT_EQ(Yaw(), 0);
}

TEST_F(ServiceDoorTest, ASecondPressMidSwingInvertsTheStatusTwice) {
    Make(1);
    Step();
    PressE();
    Step(2);
    PressE();  // the status is still closed: a second swing towards open
    // Only a few frames have passed since the first press, so its 1 s clip still plays and both
    // voices are counted.
    EXPECT_EQ(Playing("open"), 2);
    Seconds(2);
    EXPECT_NEAR(Yaw(), 90, 0.5f);
    // Each finished swing inverts the status, so two swings take it from closed to open and back,
    // while both of them turned the door towards 90 degrees.
    EXPECT_FALSE(door->isOpen());
    Step();
    EXPECT_TRUE(Label("Press E to open"));  // an open door offering to open
}

TEST_F(ServiceDoorTest, WithoutAPlayerItSaysSoAndAStaticDoorGoesSilently) {
    {
        // The capture lives only in this inner block, so the message logged here can't reach the
        // empty-log check further down.
        LogCapture log;
        SceneObject& d = scene.CreateObject("Door");
        d.AddComponent<ServiceDoor>();
        Step();
        EXPECT_TRUE(log.Contains(
            LogLevel::Info, "Servicedoor couldn't find 'Player' tag in scene. Ignoring class.."));
        EXPECT_FALSE(d.GetComponent<ServiceDoor>());
    }
    LogCapture log;
    // With a player in the scene the missing-tag case is ruled out, so the static renderer must be
    // the reason why the second door goes.
    scene.CreateObject("Player").SetTag("Player");
    SceneObject& fixed = scene.CreateObject("Fixed");
    fixed.AddComponent<MeshRenderer>().isStatic = true;
    fixed.AddComponent<ServiceDoor>();
    Step();
    EXPECT_FALSE(fixed.GetComponent<ServiceDoor>());
    EXPECT_TRUE(log.lines.empty());
}

// ---- Ticket and vending machines ----

TEST_F(Interactables, TicketMachineAnswersThePlayerAndAnyBodyLeavingClearsTheZone) {
    SceneObject& m = scene.CreateObject("Tickets");
    Zone(m, {2, 2, 2}, {0, 1, 0});
    TicketMachine& tm = m.AddComponent<TicketMachine>();
    tm.ticketing = Clip("ticketing");
    Body("Player", {0, 0, 0});
    // The crate shares the volume with the player. It is untagged, yet its exit will clear the
    // flag.
    SceneObject& crate = Body("Crate", {0.5f, 0, 0}, "Untagged");
    Step(2);
    EXPECT_TRUE(tm.isInZone());
    Step();
    EXPECT_TRUE(Label("Press E to interact"));
    PressE();
    EXPECT_EQ(Playing("ticketing"), 1);
    EXPECT_EQ(tm.tickets(), 1);
    crate.placement().SetPosition({30, 0, 0});
    // A single step, to catch the moment between the crate's exit and the player's next stay,
    // which sets the flag again.
    Step();
    EXPECT_FALSE(tm.isInZone());  // until the player's next stay
    Step(2);
    EXPECT_TRUE(tm.isInZone());
}

class Vending : public StationTest {
  protected:
    // The machine stands at x = 4, so its volume covers x from 3 to 5. The can is a separate
    // object that serves as the template, and all references are filled in before the first frame
    // because a machine lacking them reports it and doesn't work.
    void SetUp() override {
        SceneObject& m = scene.CreateObject("Vending");
        m.placement().SetPosition({4, 0, 0});
        Zone(m, {2, 2, 2}, {0, 1, 0});
        can = &scene.CreateObject("Can");
        can->placement().SetPosition({0, 5, 0});
        Resources::TemplateStore();  // the template lives outside the running scene
        vm = &m.AddComponent<VendingMachine>();
        vm->sodaPrefab = can;
        vm->vendingMachine = Clip("vend");
        vm->font = &font;
    }
    // Collects the machine's direct children named "Can". The template isn't a child of the
    // machine, so only dispensed copies are counted.
    std::vector<SceneObject*> Cans() const {
        std::vector<SceneObject*> out;
        for (SceneObject* c : vm->object().children())
            if (c->name() == "Can") out.push_back(c);
        return out;
    }
    Font font;
    SceneObject* can = nullptr;
    VendingMachine* vm = nullptr;
};

TEST_F(Vending, ThreePressesDropThreeCansAtTheSamePlaceUnderTheMachine) {
    LogCapture log;
    Body("Player", {4, 0, 0});
    Step(2);
    // Three presses take 6 frames or 0.12 s, well within the 1 s clip, so three voices play at
    // once if no press was dropped.
    for (int i = 0; i < 3; ++i) PressE();
    EXPECT_EQ(Playing("vend"), 3);
    const auto cans = Cans();
    ASSERT_EQ(cans.size(), 3u);
    for (SceneObject* c : cans)
        EXPECT_EQ(c->placement().localPosition(), VendingMachine::kCanPosition);
    EXPECT_TRUE(log.lines.empty());
    Step();
    EXPECT_TRUE(Label("Press E for a pop"));
}

TEST_F(Vending, OnlyThePlayerLeavingClearsTheZone) {
    Body("Player", {4, 0, 0});
    // The crate starts inside the volume, at 4.5, and leaves while the player stays.
    SceneObject& crate = Body("Crate", {4.5f, 0, 0}, "Untagged");
    Step(2);
    crate.placement().SetPosition({30, 0, 0});
    Step(2);
    EXPECT_TRUE(vm->isInZone());
}

TEST_F(Vending, AMachineWithoutItsCanSaysSoOnceAndGivesNothing) {
    vm->sodaPrefab = nullptr;
    LogCapture log;
    Body("Player", {4, 0, 0});
    Step(2);
    PressE();
    PressE();
    // Two presses and several frames inside the volume add no further lines to the one message.
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             "Soda machine instance has variables not assigned in the inspector. "
                             "This soda machine will not work.."));
    EXPECT_TRUE(Cans().empty());
    EXPECT_EQ(Playing("vend"), 0);
}

// ---- Respawner, RemoveDemoMessage, BakeAllProbes ----

TEST_F(Interactables, RespawnerPutsThePlayerAtRespawnKeepingItsRotation) {
    scene.CreateObject("Respawn").placement().SetPosition({-4, 0.5f, 10});
    SceneObject& pit = scene.CreateObject("Pit");
    Zone(pit, {4, 2, 4});
    pit.AddComponent<Respawner>();
    SceneObject& p = Body("Player", {0, 0, 0});
    // A yaw that differs from the default, so a respawn that also reset the rotation would be
    // noticed.
    p.placement().SetEulerAngles({0, 30, 0});
    SceneObject& crate = Body("Crate", {1, 0, 0}, "Untagged");
    Step(2);
    EXPECT_EQ(p.placement().position(), (Vector3{-4, 0.5f, 10}));
    EXPECT_NEAR(p.placement().eulerAngles().y, 30, 1e-3);
    // The crate was in the pit as well, which reaches 2 units from its centre, but without the tag
    // it stays where it was.
    EXPECT_EQ(crate.placement().position(), (Vector3{1, 0, 0}));
}

TEST_F(Interactables, RespawnerWithoutRespawnSaysSoOnceAndLeavesThePlayer) {
    SceneObject& pit = scene.CreateObject("Pit");
    Zone(pit, {4, 2, 4});
    pit.AddComponent<Respawner>();
    LogCapture log;
    SceneObject& p = Body("Player", {0, 0, 0});
    // The player remains in the pit for several steps, so a warning given per step would be
    // counted more than once.
    Step(3);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(p.placement().position(), Vector3{});
}

TEST_F(Interactables, DemoMessageRemovesItself) {
    scene.CreateObject("Demo message").AddComponent<RemoveDemoMessage>();
    Step();
    EXPECT_FALSE(scene.FindByName("Demo message"));
}

TEST_F(Interactables, ProbesAreRefreshedAfterTwoSecondsByMode) {
    // The probes differ only in their mode, so the mode alone decides which of them gets a
    // request.
    auto probe = [&](ReflectionProbeMode mode) -> ReflectionProbe& {
        ReflectionProbe& p = scene.CreateObject("Probe").AddComponent<ReflectionProbe>();
        p.mode = mode;
        p.refreshMode = ReflectionProbeRefreshMode::OnRequest;
        return p;
    };
    ReflectionProbe& realtime = probe(ReflectionProbeMode::Realtime);
    ReflectionProbe& baked = probe(ReflectionProbeMode::Baked);
    ReflectionProbe& custom = probe(ReflectionProbeMode::Custom);
    scene.CreateObject("Bake").AddComponent<BakeAllProbes>();
    Seconds(1.9);
    EXPECT_EQ(realtime.renderRequests(), 0);
    EXPECT_TRUE(scene.FindByName("Bake"));
    // 1.9 s and then 2.1 s enclose the 2 s delay from both sides.
    Seconds(0.2);
    EXPECT_EQ(realtime.renderRequests(), 1);
    EXPECT_EQ(baked.renderRequests(), 0);
    EXPECT_EQ(custom.renderRequests(), 0);
    // The whole object goes once the requests are made, not just its component.
    EXPECT_FALSE(scene.FindByName("Bake"));
}

}  // namespace
}  // namespace korvel::testing
