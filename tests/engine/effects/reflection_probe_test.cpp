// Reflection probes: mode and refresh mode from scene files, render requests counted.
#include "engine/effects/reflection_probe.h"

#include <gtest/gtest.h>

#include "engine/component_api.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/scene_file.h"

namespace korvel {
namespace {

// Loads a probe from scene text, steps the engine and asks for renders both directly and by
// operation name, as scene data would. Each request raises a running total and a pending count and
// notes the current frame; taking the pending ones empties that count but leaves the total alone.
// No picture is examined.
TEST(ReflectionProbeTest, RequestsAreCountedWithTheirFrameAndTakenOnce) {
    RegisterRenderComponents();
    Engine engine;
    const char* text = R"({"objects": [{"name": "Probe", "components": [
      {"type": "ReflectionProbe", "fields": {"mode": "Realtime", "refreshMode": "OnRequest"}}]}]})";
    SceneFileResult r = LoadSceneText(engine.scene(), text, "probe.scene.json");
    ASSERT_TRUE(r.ok) << r.error;
    ReflectionProbe& probe =
        engine.scene().FindByName("Probe")->RequireComponent<ReflectionProbe>();
    EXPECT_EQ(probe.mode, ReflectionProbeMode::Realtime);
    EXPECT_EQ(probe.refreshMode, ReflectionProbeRefreshMode::OnRequest);
    EXPECT_EQ(probe.renderRequests(), 0);

    // Three frames bring the engine's frame count to 3, the number the request then has to carry.
    for (int i = 0; i < 3; ++i) engine.Frame(0.1f);
    EXPECT_EQ(probe.RenderProbe(), 1);
    EXPECT_EQ(probe.lastRequestFrame(), 3);
    engine.Frame(0.1f);
    EXPECT_TRUE(ComponentTypes::Invoke(probe, "RenderProbe"));  // scene data may ask too
    EXPECT_EQ(probe.renderRequests(), 2);
    EXPECT_EQ(probe.lastRequestFrame(), 4);
    EXPECT_EQ(probe.TakePendingRequests(), 2);
    // Nothing is handed out twice: both requests went with the first call.
    EXPECT_EQ(probe.TakePendingRequests(), 0);
    EXPECT_EQ(probe.renderRequests(), 2);

    // An unknown mode name fails the load instead of falling back to a default.
    EXPECT_FALSE(LoadSceneText(engine.scene(), R"({"objects": [{"name": "P", "components": [
      {"type": "ReflectionProbe", "fields": {"mode": "Mirror"}}]}]})",
                               "bad.scene.json")
                     .ok);
}

}  // namespace
}  // namespace korvel
