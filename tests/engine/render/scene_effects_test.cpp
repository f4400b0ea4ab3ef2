// Particle systems, animators and reflection probes as scene components, stepped by the engine.
#include <gtest/gtest.h>

#include "engine/component_api.h"
#include "engine/effects/animator.h"
#include "engine/effects/particle_system.h"
#include "engine/effects/reflection_probe.h"
#include "engine/gui/headless_gui.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/particle_renderer.h"
#include "engine/render/register_render_components.h"
#include "engine/render/render_system.h"
#include "engine/render/terrain_renderer.h"
#include "engine/scene/scene_file.h"

namespace korvel {
namespace {

// Runs a whole engine with a headless renderer and GUI. Tests add components to its scene, advance
// it with Frames, and look at the components or at the frame the renderer received.
class SceneEffects : public ::testing::Test {
  protected:
    // The component types are registered here because scene files name them by text.
    SceneEffects() : system(renderer, gui) {
        engine.AddSystem(system);
        RegisterRenderComponents();
    }
    // The default step of 0.1 s makes ten frames one second.
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
    Engine engine;
    HeadlessRenderer renderer;
    HeadlessGui gui;
    // Declared after the renderer and the GUI, since its constructor takes both and members are
    // built in the order of declaration.
    RenderSystem system;
};

TEST_F(SceneEffects, ParticlesMoveWithFrameTimeAndStandStillWhileTimeIsFrozen) {
    SceneObject& fx = engine.scene().CreateObject("Sparks");
    fx.placement().SetPosition({0, 1, 0});
    ParticleSystem& ps = fx.AddComponent<ParticleSystem>();
    ps.emissionRate = 10;
    ps.startSpeed = 1;
    // Without a cone the particles go straight up, so their height depends on speed and age alone.
    ps.coneAngle = 0;
    fx.AddComponent<ParticleRenderer>();
    engine.scene().CreateObject("Cam").AddComponent<Camera>();
    Frames(5);  // 0.5 s: 5 particles, the oldest 0.4 s up (emitted at the end of the first step)
    ASSERT_EQ(ps.particleCount(), 5);
    // At 10 per second each step emits one particle. The oldest has moved for four steps of 0.1 s
    // at speed 1 from height 1, which gives 1.4.
    EXPECT_NEAR(ps.particles().front().position.y, 1.4f, 1e-4f);
    EXPECT_EQ(renderer.lastFrame()->items.size(), 5u);
    EXPECT_LT(renderer.lastFrame()->items[0].material.color.a, 1);  // fading with age

    // The time scale is global, so it is put back to 1 at the end for the tests that follow.
    Time::SetTimeScale(0);
    Frames(10);
    EXPECT_EQ(ps.particleCount(), 5);
    EXPECT_NEAR(ps.particles().front().position.y, 1.4f, 1e-4f);
    // Advanced by hand (unscaled time), without restart: it carries on from where it stood.
    ps.Simulate(0.1f, true, false);
    EXPECT_EQ(ps.particleCount(), 6);
    EXPECT_NEAR(ps.particles().front().position.y, 1.5f, 1e-4f);
    Time::SetTimeScale(1);
}

TEST_F(SceneEffects, SimulateReachesChildrenAndRestartsWhenAsked) {
    SceneObject& parent = engine.scene().CreateObject("Effect");
    ParticleSystem& a = parent.AddComponent<ParticleSystem>();
    SceneObject& child = engine.scene().CreateObject("Smoke", &parent);
    ParticleSystem& b = child.AddComponent<ParticleSystem>();
    b.emissionRate = 20;
    // The second argument passes the step on to the children and the third restarts first. One
    // second at the parent's default rate gives 10 particles, and the child's rate of 20 gives 20.
    a.Simulate(1, true, false);
    EXPECT_EQ(a.particleCount(), 10);
    EXPECT_EQ(b.particleCount(), 20);
    a.Simulate(1, false, true);  // restart, this one only
    // Without the restart the count would build on the earlier second; the child is not reached
    // and keeps its particles.
    EXPECT_EQ(a.particleCount(), 10);
    EXPECT_EQ(b.particleCount(), 20);
    // The same seed gives the same particles; bad steps count as nothing.
    std::vector<Particle> before = a.particles();
    // The earlier particles were copied because this restart replaces them in the system.
    a.Simulate(1, false, true);
    ASSERT_EQ(a.particles().size(), before.size());
    EXPECT_EQ(a.particles().back().velocity, before.back().velocity);
    a.Simulate(std::numeric_limits<float>::quiet_NaN(), false, false);
    a.Simulate(-5, false, false);
    EXPECT_EQ(a.particleCount(), 10);
    // Not looping: emission ends after the duration and the last particles die out.
    b.looping = false;
    b.duration = 0.5f;
    b.startLifetime = 0.3f;
    // Emission stops at 0.5 s and the last particle lives 0.3 s longer, so the system is empty
    // well before the 2 s are over.
    b.Simulate(2, false, true);
    EXPECT_FALSE(b.isPlaying());
    EXPECT_EQ(b.particleCount(), 0);
    // The particle budget holds.
    a.maxParticles = 3;
    a.Simulate(1, false, true);
    // One second would emit 10 particles, but the count stops at the limit of 3.
    EXPECT_EQ(a.particleCount(), 3);
}

// Records the end events it is sent.
class DoorProbe : public Component {
  public:
    int opened = 0;
    void OpenDoors() { ++opened; }
    // Publishes the method under a text name, which lets a clip in a scene file name it as its end
    // operation.
    static void Describe(Fields<DoorProbe>& f) { f.Operation("OpenDoors", &DoorProbe::OpenDoors); }
};

// Follows one animator through its clips: a trigger starts a clip, frames move the object between
// the keys, and the end calls an operation on another component of the same object. Later triggers
// show that a new clip replaces the running one.
TEST_F(SceneEffects, AnimatorTriggersPlayKeyframedClipsAndCallTheirEndEvents) {
    // The type has to be known before the load, since the scene text refers to it by name.
    ComponentTypes::Register<DoorProbe>("DoorProbe");
    const char* text = R"({"objects": [{"name": "Train1", "components": [
      {"type": "DoorProbe"},
      {"type": "Animator", "fields": {"clips": [
        {"name": "Arrive", "trigger": "LaunchTrain", "endComponent": "DoorProbe", "endOperation": "OpenDoors",
         "keys": [{"time": 0, "position": [0, 0, -100]}, {"time": 2, "position": [0, 0, 0], "eulerAngles": [0, 90, 0]}]},
        {"name": "Leave", "trigger": "depart",
         "keys": [{"time": 0, "position": [0, 0, 0]}, {"time": 1, "position": [0, 0, 50]}]},
        {"name": "Home", "trigger": "reset", "keys": [{"time": 0, "position": [0, 0, -100]}]}]}}]}]})";
    SceneFileResult r = LoadSceneText(engine.scene(), text, "train.scene.json");
    ASSERT_TRUE(r.ok) << r.error;
    SceneObject& train = *engine.scene().FindByName("Train1");
    Animator& anim = train.RequireComponent<Animator>();
    DoorProbe& doors = train.RequireComponent<DoorProbe>();

    anim.SetTrigger("LaunchTrain");
    // The trigger puts the object on the first key at once, before a frame has run.
    EXPECT_EQ(train.placement().localPosition(), Vector3(0, 0, -100));
    Frames(10);  // 1 s: half way
    EXPECT_TRUE(ApproxEqual(train.placement().localPosition(), {0, 0, -50}, 1e-3f));
    // The first key gives no angles and counts as zero, so half way to 90 degrees is 45.
    EXPECT_NEAR(train.placement().localEulerAngles().y, 45, 1e-2f);
    EXPECT_EQ(doors.opened, 0);
    // This brings the clip to 2.2 s, beyond its 2 s, so frames also run after the end and a
    // repeated end event would be noticed.
    Frames(12);
    EXPECT_TRUE(
        ApproxEqual(train.placement().localPosition(), {0, 0, 0}, 1e-4f));  // holds the last key
    EXPECT_EQ(doors.opened, 1);                                             // once, at the end
    EXPECT_FALSE(anim.isPlaying());

    anim.SetTrigger("depart");
    // Half a second into a clip of one second, so the next trigger arrives while it is still
    // playing.
    Frames(5);
    EXPECT_EQ(anim.currentClip(), "Leave");
    anim.SetTrigger("reset");  // replaces the clip playing
    Frames(1);
    EXPECT_EQ(train.placement().localPosition(), Vector3(0, 0, -100));
    // Neither of these clips names an end event, so the count stays at 1.
    EXPECT_EQ(doors.opened, 1);

    LogCapture log;
    anim.SetTrigger("Fly");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no clip for the trigger \"Fly\""));
    // The trigger is an operation, so a widget can fire it.
    EXPECT_TRUE(ComponentTypes::Invoke(anim, "SetTrigger", "depart"));
    EXPECT_EQ(anim.currentClip(), "Leave");

    SceneFileResult bad =
        LoadSceneText(engine.scene(), R"({"objects": [{"name": "X", "components": [
      {"type": "Animator", "fields": {"clips": [{"keys": [{"time": 2}, {"time": 1}]}]}}]}]})",
                      "bad.scene.json");
    // The key times run from 2 back to 1, and the load is refused rather than the keys sorted.
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.error.find("must not go back"), std::string::npos) << bad.error;
}

TEST_F(SceneEffects, AnEndEventWithoutItsComponentIsOneErrorLine) {
    SceneObject& o = engine.scene().CreateObject("Lift");
    Animator& anim = o.AddComponent<Animator>();
    AnimationClip up;
    up.trigger = "go";
    // A key is given as time, position and angles.
    up.keys.push_back({0, {0, 0, 0}, {}});
    up.keys.push_back({0.1f, {0, 1, 0}, {}});
    up.endComponent = "Missing";
    up.endOperation = "Arrived";
    anim.clips.push_back(up);
    anim.SetTrigger("go");
    LogCapture log;
    // The clip lasts 0.1 s, so it has ended within these three frames. The failed end event is
    // logged once, not on each later frame, and the object still rests on its last key.
    Frames(3);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(o.placement().localPosition(), Vector3(0, 1, 0));
}

TEST_F(SceneEffects, ReflectionProbesKeepTheirModeAndRenderRequests) {
    const char* text = R"({"objects": [{"name": "Probe", "components": [
      {"type": "ReflectionProbe", "fields": {"mode": "Realtime"}}]}]})";
    ASSERT_TRUE(LoadSceneText(engine.scene(), text, "probe.scene.json").ok);
    ReflectionProbe& probe =
        engine.scene().FindByName("Probe")->RequireComponent<ReflectionProbe>();
    // The mode was written in the scene file as text and arrives as the enum value.
    EXPECT_EQ(probe.mode, ReflectionProbeMode::Realtime);
    Frames(3);
    // RenderProbe returns the number of the request, here the first, and the probe notes the
    // engine frame in which it was made.
    EXPECT_EQ(probe.RenderProbe(), 1);
    EXPECT_EQ(probe.lastRequestFrame(), 3);
    EXPECT_EQ(probe.renderRequests(), 1);
}

TEST_F(SceneEffects, TerrainIsDrawnFromItsHeightMapAndRebuiltAfterBlockWrites) {
    engine.scene().CreateObject("Cam").AddComponent<Camera>().placement().SetPosition(
        {50, 50, -50});
    SceneObject& ground = engine.scene().CreateObject("Terrain");
    ground.placement().SetPosition({-10, 0, -10});
    TerrainCollider& map = ground.AddComponent<TerrainCollider>();
    map.resolution = 3;
    map.size = {100, 20, 50};
    map.heights.assign(9, 0.0f);
    TerrainRenderer& drawn = ground.AddComponent<TerrainRenderer>();
    Frames(1);
    ASSERT_EQ(renderer.lastFrame()->items.size(), 1u);
    const Mesh* mesh = renderer.lastFrame()->items[0].mesh;
    ASSERT_EQ(mesh->vertices.size(), 9u);
    // Three samples a side make 2 by 2 cells, each of two triangles with 3 indices: 24 in all.
    EXPECT_EQ(mesh->triangles.size(), 24u);
    EXPECT_EQ(mesh->vertices[8], Vector3(100, 0, 50));  // far corner, in the terrain's own frame
    EXPECT_TRUE(ApproxEqual(mesh->normals[4], {0, 1, 0}, 1e-5f));  // flat faces up
    // The vertices stay relative to the terrain, and the object's position comes in through the
    // item's world matrix.
    EXPECT_TRUE(
        ApproxEqual(renderer.lastFrame()->items[0].world.MultiplyPoint({0, 0, 0}), {-10, 0, -10}));
    EXPECT_EQ(renderer.lastStats().meshUploads, 1);
    Frames(1);
    // Nothing has changed, so neither the mesh nor its upload is repeated.
    EXPECT_EQ(renderer.lastStats().meshUploads, 0);
    EXPECT_EQ(drawn.rebuilds(), 1);

    // Heights are fractions of the terrain's height: 0.5 of 20 is 10. Column 1 of row 1 in a grid
    // of three is vertex 1 * 3 + 1 = 4, half way along both sides.
    map.SetHeights(1, 1, {{0.5f}});  // the middle sample, 10 m up
    Frames(1);
    EXPECT_EQ(renderer.lastStats().meshUploads, 1);
    EXPECT_EQ(renderer.lastFrame()->items[0].mesh->vertices[4], Vector3(50, 10, 25));
    EXPECT_EQ(drawn.rebuilds(), 2);

    // A single sample has no neighbour to form a cell with, so the terrain adds no item to the
    // frame.
    map.resolution = 1;  // no grid: nothing to draw
    Frames(1);
    EXPECT_TRUE(renderer.lastFrame()->items.empty());
}

}  // namespace
}  // namespace korvel
