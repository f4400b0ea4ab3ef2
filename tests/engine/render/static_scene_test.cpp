// Static renderers in the render system: taken in once into the frame's static scene and
// built again only when they change; dynamic ones gathered every frame from the registry;
// batches regrouped chunk by chunk; the graphics quality deciding shadows and lights.
#include <gtest/gtest.h>

#include "engine/component_api.h"
#include "engine/gui/headless_gui.h"
#include "engine/render/camera.h"
#include "engine/render/graphics_quality.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/light.h"
#include "engine/render/mark_static.h"
#include "engine/render/mesh_holder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_objects.h"
#include "engine/render/register_render_components.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/settings/settings_store.h"
#include "tests/engine/settings/temp_folder.h"

namespace korvel {
namespace {

class StaticScenes : public ::testing::Test {
  protected:
    StaticScenes() : system(renderer, gui) {
        Screen::SetSize(1280, 720);
        engine.AddSystem(system);
        RegisterRenderComponents();
        SceneObject& cam = engine.scene().CreateObject("Camera");
        cam.placement().SetPosition({0, 20, -60});
        cam.placement().SetEulerAngles({15, 0, 0});
        cam.AddComponent<Camera>().farClipPlane = 2000;
        SceneObject& sun = engine.scene().CreateObject("Sun");
        sun.placement().SetEulerAngles({50, 30, 0});
        sun.AddComponent<Light>();
    }
    SceneObject& Box(Vector3 at, bool isStatic) {
        SceneObject& o = CreatePrimitive(engine.scene(), PrimitiveType::Cube, "Box");
        o.placement().SetPosition(at);
        o.RequireComponent<MeshRenderer>().isStatic = isStatic;
        return o;
    }
    const RenderFrame& Frame() {
        engine.Frame(1 / 60.0f);
        return *renderer.lastFrame();
    }
    std::size_t StaticCount() {
        const auto& s = renderer.lastFrame()->statics;
        return s ? s->items.size() : 0;
    }

    Engine engine;
    HeadlessRenderer renderer;
    HeadlessGui gui;
    RenderSystem system;
};

TEST_F(StaticScenes, StaticRenderersAreTakenInOnceAndAgainOnlyWhenTheyChange) {
    std::vector<SceneObject*> boxes;
    for (int i = 0; i < 40; ++i)
        boxes.push_back(&Box({float(i % 8) * 3, 0, float(i / 8) * 3}, true));
    SceneObject& mover = Box({0, 5, 0}, false);
    const RenderFrame& f = Frame();
    EXPECT_EQ(f.items.size(), 1u);  // only the dynamic one is gathered per frame
    EXPECT_EQ(StaticCount(), 40u);
    const std::uint64_t builds = system.statics().rebuilds();
    const std::uint64_t generation = renderer.batcher().generation();

    // Frames where only dynamic things move cost the static scene nothing.
    for (int i = 0; i < 5; ++i) {
        mover.placement().Translate({1, 0, 0});
        Frame();
    }
    EXPECT_EQ(system.statics().rebuilds(), builds);
    EXPECT_EQ(renderer.batcher().generation(), generation);

    // A mesh changed through MarkChanged is seen at the next frame.
    Mesh& mesh = boxes[3]->RequireComponent<MeshHolder>().mesh;
    for (Vector3& v : mesh.vertices) v.y += 2;
    mesh.MarkChanged();
    Frame();
    EXPECT_EQ(system.statics().rebuilds(), builds + 1);
    EXPECT_GT(renderer.batcher().generation(), generation);

    // Destroyed, deactivated and unmarked renderers leave the static scene at once.
    engine.scene().DestroyAtOnce(*boxes[0]);
    boxes[1]->SetActive(false);
    boxes[2]->RequireComponent<MeshRenderer>().SetStatic(false);
    Frame();
    EXPECT_EQ(StaticCount(), 37u);
    EXPECT_EQ(renderer.lastFrame()->items.size(), 2u);
    // A dynamic renderer marked by hand (the field, not SetStatic) joins them too.
    mover.RequireComponent<MeshRenderer>().isStatic = true;
    Frame();
    Frame();
    EXPECT_EQ(StaticCount(), 38u);
    EXPECT_EQ(renderer.lastFrame()->items.size(), 1u);

    // A static object moved without telling anyone is found by the background check within
    // a pass over the set; MarkStatic takes it in at once.
    boxes[10]->placement().SetPosition({0, 50, 0});
    const std::uint64_t before = system.statics().rebuilds();
    for (std::size_t i = 0; i <= 38 / StaticSceneKeeper::kChecksPerFrame + 1; ++i) Frame();
    EXPECT_EQ(system.statics().rebuilds(), before + 1);
    boxes[11]->placement().SetPosition({0, 60, 0});
    EXPECT_EQ(MarkStatic(*boxes[11]), 1);
    Frame();
    EXPECT_EQ(system.statics().rebuilds(), before + 2);
    bool found = false;
    for (const DrawItem& item : renderer.lastFrame()->statics->items)
        found |= std::abs(item.world.at(1, 3) - 60) < 1e-3f;
    EXPECT_TRUE(found);
}

TEST_F(StaticScenes, OnlyTheChunksThatChangedAreRegrouped) {
    SceneObject& near = Box({10, 0, 10}, true);
    Box({12, 0, 10}, true);
    Box({400, 0, 10}, true);  // another chunk of the ground
    Frame();
    ASSERT_EQ(renderer.batcher().batches().size(), 2u);
    auto revisionAt = [&](float x) {
        for (const StaticBatch& b : renderer.batcher().batches())
            if (std::abs(b.mesh.bounds.center.x - x) < 50) return b.revision;
        return std::uint64_t{0};
    };
    const std::uint64_t nearRevision = revisionAt(11), farRevision = revisionAt(400);
    near.placement().SetPosition({20, 0, 10});
    MarkStatic(near);
    Frame();
    EXPECT_NE(revisionAt(15), nearRevision);
    EXPECT_EQ(revisionAt(400), farRevision);
    EXPECT_EQ(renderer.lastStats().meshUploads, 1);  // the one regrouped batch
}

TEST_F(StaticScenes, GraphicsQualityDecidesShadowsAndPointLightsAndIsStored) {
    test_support::TempFolder folder;
    SettingsStore::SetFolder(folder.path());
    Graphics::ReloadQuality();
    EXPECT_EQ(Graphics::Quality(), GraphicsQuality::High);  // nothing stored yet
    RenderSettings::Current().shadows.enabled = true;
    RenderSettings::Current().sky.enabled = true;
    Box({0, 0, 0}, true);
    Box({0, 1, -20}, false);
    for (int i = 0; i < 5; ++i) {
        SceneObject& lamp = engine.scene().CreateObject("Lamp");
        lamp.placement().SetPosition({float(i) * 10, 2, 0});
        lamp.AddComponent<Light>().type = LightType::Point;
    }
    Frame();
    EXPECT_TRUE(renderer.lastShadow().active);
    EXPECT_EQ(renderer.lastStats().shadowCasters, 2);
    ASSERT_EQ(renderer.lastPasses().size(), 1u);
    EXPECT_TRUE(renderer.lastPasses()[0].sky);
    EXPECT_EQ(renderer.lastPasses()[0].pointLights.size(), 5u);

    Graphics::SetQuality(GraphicsQuality::Low);
    EXPECT_EQ(SettingsStore::GetInt(Graphics::kQualityKey, -1), 0);
    Frame();
    EXPECT_FALSE(renderer.lastFrame()->shadows.enabled);
    EXPECT_FALSE(renderer.lastShadow().active);
    EXPECT_EQ(renderer.lastStats().shadowCasters, 0);
    // The two lamps nearest the camera (at x = 0 and x = 10).
    const auto& lights = renderer.lastPasses()[0].pointLights;
    ASSERT_EQ(lights.size(), 2u);
    for (int index : lights) EXPECT_LT(renderer.lastFrame()->lights[index].position.x, 11);

    // Read back by the next run; a value the store does not know reads as High.
    Graphics::ReloadQuality();
    EXPECT_EQ(Graphics::Quality(), GraphicsQuality::Low);
    SettingsStore::SetInt(Graphics::kQualityKey, 7);
    Graphics::ReloadQuality();
    EXPECT_EQ(Graphics::Quality(), GraphicsQuality::High);
    SettingsStore::SetFolder({});
    Graphics::ReloadQuality();
}

}  // namespace
}  // namespace korvel
