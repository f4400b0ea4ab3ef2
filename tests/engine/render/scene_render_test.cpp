// The scene side of rendering, headless: cameras, renderers, lights, fog, lines and widgets
// collected by the render system into the renderer's frame, frame by frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/component_api.h"
#include "engine/gui/headless_gui.h"
#include "engine/render/camera.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/light.h"
#include "engine/render/mesh_holder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_objects.h"
#include "engine/render/register_render_components.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_lines.h"
#include "engine/scene/scene_file.h"
#include "engine/widgets/widgets.h"

namespace korvel {
namespace {

// Draws a line and counts its calls in AfterCameraRender; can be told to break.
class LineOverlay : public Component {
  public:
    int calls = 0;
    std::vector<std::string> cameras;
    bool fail = false;
    Ref<SceneObject> destroyAtOnce;
    void AfterCameraRender(Camera& camera) override {
        ++calls;
        cameras.push_back(camera.object().name());
        EXPECT_EQ(Camera::current(), &camera);
        if (destroyAtOnce) camera.object().scene().DestroyAtOnce(*destroyAtOnce);
        if (fail) ThrowEngineError("overlay failed");
        DrawLine({0, 0, 1}, {1, 0, 1}, nullptr);
    }
};

class SceneRender : public ::testing::Test {
  protected:
    SceneRender() : system(renderer, gui) {
        Screen::SetSize(1280, 720);
        engine.AddSystem(system);
        RegisterRenderComponents();
        RegisterWidgetComponents();
    }
    ~SceneRender() override { Resources::Clear(); }

    Camera& AddCamera(const char* name, Vector3 position, int depth = 0) {
        SceneObject& o = engine.scene().CreateObject(name);
        o.placement().SetPosition(position);
        Camera& c = o.AddComponent<Camera>();
        c.depth = depth;
        return c;
    }
    const RenderFrame& Frame() {
        engine.Frame(1 / 60.0f);
        return *renderer.lastFrame();
    }

    Engine engine;
    HeadlessRenderer renderer;
    HeadlessGui gui;
    RenderSystem system;
};

TEST_F(SceneRender, CamerasSwitchedAtRunTimeRenderInDepthOrder) {
    Camera& outside = AddCamera("Outside", {0, 2, -10}, 1);
    Camera& inside = AddCamera("Inside", {0, 1, 0}, 0);
    inside.object().SetTag(Camera::kMainCameraTag);
    EXPECT_EQ(Camera::main(), &inside);

    const RenderFrame& f = Frame();
    ASSERT_EQ(f.cameras.size(), 2u);
    ASSERT_EQ(renderer.lastPasses().size(), 2u);
    EXPECT_EQ(f.cameras[static_cast<std::size_t>(renderer.lastPasses()[0].camera)].name, "Inside");
    EXPECT_TRUE(ApproxEqual(f.cameras[0].position, {0, 2, -10}));

    inside.object().SetActive(false);     // the Parts switch cameras by their objects
    EXPECT_EQ(Camera::main(), &outside);  // no tagged camera left: the first enabled one
    Frame();
    ASSERT_EQ(renderer.lastFrame()->cameras.size(), 1u);
    EXPECT_EQ(renderer.lastFrame()->cameras[0].name, "Outside");
    outside.SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_TRUE(Frame().cameras.empty());
    EXPECT_EQ(renderer.lastStats().camerasRendered, 0);

    // Switched on again in the other order, they keep the scene's order.
    inside.object().SetActive(true);
    outside.SetEnabled(true);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&outside, &inside}));
    EXPECT_EQ(Camera::main(), &inside);
}

TEST_F(SceneRender, CameraProjectsAndPicksOnTheScreen) {
    Camera& cam = AddCamera("Cam", {0, 10, 0});
    cam.placement().SetEulerAngles({90, 0, 0});  // looking straight down
    Vector3 p = cam.WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(p.x, 640, 0.01f);
    EXPECT_NEAR(p.y, 360, 0.01f);
    EXPECT_NEAR(p.z, 10, 1e-4f);
    CameraRay ray = cam.ScreenPointToRay({900, 100});
    // Follow the ray to the ground and project back: the same pixel.
    float t = -ray.origin.y / ray.direction.y;
    Vector3 back = cam.WorldToScreenPoint(ray.GetPoint(t));
    EXPECT_NEAR(back.x, 900, 0.05f);
    EXPECT_NEAR(back.y, 100, 0.05f);
    Screen::SetSize(640, 720);  // the screen's size counts, not a size kept from before
    EXPECT_NEAR(cam.WorldToScreenPoint({0, 0, 0}).x, 320, 0.01f);
}

TEST_F(SceneRender, AfterCameraRenderRunsPerCameraOnItsObjectAndItsLinesStayWithIt) {
    Camera& a = AddCamera("A", {0, 0, 0}, 0);
    Camera& b = AddCamera("B", {0, 0, 0}, 5);
    auto& onA = a.object().AddComponent<LineOverlay>();
    auto& onB = b.object().AddComponent<LineOverlay>();
    auto& elsewhere = engine.scene().CreateObject("Other").AddComponent<LineOverlay>();
    const RenderFrame& f = Frame();
    EXPECT_EQ(onA.cameras, std::vector<std::string>{"A"});
    EXPECT_EQ(onB.cameras, std::vector<std::string>{"B"});
    EXPECT_EQ(elsewhere.calls, 0);
    ASSERT_EQ(f.lines.size(), 2u);  // one batch per camera
    EXPECT_EQ(f.cameras[static_cast<std::size_t>(f.lines[0].camera)].name, "A");
    EXPECT_EQ(f.cameras[static_cast<std::size_t>(f.lines[1].camera)].name, "B");
    EXPECT_EQ(renderer.lastStats().lineSegments, 2);
    EXPECT_EQ(Camera::current(), nullptr);

    // Lines drawn outside a camera callback go through every camera, for one frame.
    struct Free : Component {
        void EveryFrame() override { DrawLine({0, 0, 2}, {0, 1, 2}, nullptr); }
    };
    Free& free = engine.scene().CreateObject("Free").AddComponent<Free>();
    Frame();
    ASSERT_EQ(renderer.lastFrame()->lines.size(), 3u);
    EXPECT_EQ(renderer.lastFrame()->lines[0].camera, -1);
    EXPECT_EQ(renderer.lastStats().lineSegments, 4);  // 1 per camera of its own, 1 shared x 2
    free.SetEnabled(false);
    Frame();
    EXPECT_EQ(renderer.lastFrame()->lines.size(), 2u);
}

TEST_F(SceneRender, AFailingOverlayIsOneErrorLineAndTheFrameGoesOn) {
    Camera& a = AddCamera("A", {0, 0, 0});
    auto& broken = a.object().AddComponent<LineOverlay>();
    broken.fail = true;
    auto& fine = a.object().AddComponent<LineOverlay>();
    // A callback that destroys a drawn object at once: it must not reach the renderer.
    SceneObject& cube = CreatePrimitive(engine.scene(), PrimitiveType::Cube, "Cube");
    cube.placement().SetPosition({0, 0, 5});
    fine.destroyAtOnce = &cube;
    LogCapture log;
    const RenderFrame& f = Frame();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(fine.calls, 1);
    EXPECT_EQ(f.lines.size(), 1u);
    EXPECT_TRUE(f.items.empty());
    EXPECT_EQ(renderer.framesRendered(), 1u);
}

TEST_F(SceneRender, MeshRenderersDrawTheirHoldersMeshWithTheirMaterial) {
    AddCamera("Cam", {0, 0, -5});
    auto shared = std::make_unique<Material>();
    shared->color = Color::Red();
    Material& red =
        static_cast<Material&>(Resources::Add("Mat/Red", typeid(Material), std::move(shared)));
    SceneObject& one = CreatePrimitive(engine.scene(), PrimitiveType::Cube, "One");
    SceneObject& two = CreatePrimitive(engine.scene(), PrimitiveType::Sphere, "Two");
    two.placement().SetLocalScale({2, 2, 2});
    auto& r1 = one.RequireComponent<MeshRenderer>();
    auto& r2 = two.RequireComponent<MeshRenderer>();
    r1.SetSharedMaterial(&red);
    r2.SetSharedMaterial(&red);
    // One renderer's own colour leaves the shared material and the other renderer alone.
    r1.material().SetColor("_Color", Color::Green());
    EXPECT_EQ(red.color, Color::Red());
    EXPECT_EQ(r1.material().GetColor("_Color"), Color::Green());
    const RenderFrame& f = Frame();
    ASSERT_EQ(f.items.size(), 2u);
    EXPECT_EQ(f.items[0].material.color, Color::Green());
    EXPECT_EQ(f.items[1].material.color, Color::Red());
    EXPECT_EQ(f.items[1].mesh, &two.RequireComponent<MeshHolder>().mesh);
    EXPECT_EQ(f.items[1].world.at(0, 0), 2);
    EXPECT_EQ(renderer.lastStats().meshUploads, 2);

    // Switched off, it draws nothing; a renderer without a mesh holder draws nothing either.
    r2.SetEnabled(false);
    engine.scene().CreateObject("Bare").AddComponent<MeshRenderer>();
    EXPECT_EQ(Frame().items.size(), 1u);
    r2.SetEnabled(true);

    // A mesh replaced at run time is uploaded again, once.
    MeshHolder& holder = one.RequireComponent<MeshHolder>();
    holder.mesh = BoxMesh({1, 4, 1});
    holder.mesh.version = 99;
    Frame();
    EXPECT_EQ(renderer.lastStats().meshUploads, 1);
    Frame();
    EXPECT_EQ(renderer.lastStats().meshUploads, 0);

    // A copy keeps its own copy of the own material.
    SceneObject& copy = engine.scene().Copy(one);
    copy.RequireComponent<MeshRenderer>().material().SetColor("_Color", Color::Blue());
    EXPECT_EQ(r1.material().GetColor("_Color"), Color::Green());
    // An absent material draws plain white.
    r2.SetSharedMaterial(nullptr);
    EXPECT_FALSE(r2.hasOwnMaterial());
    EXPECT_EQ(Frame().items[1].material.color, Color::White());
}

TEST_F(SceneRender, DestroyedMeshesAreForgottenBeforeTheNextFrame) {
    AddCamera("Cam", {0, 0, -5});
    for (int round = 0; round < 3; ++round) {
        SceneObject& o = CreatePrimitive(engine.scene(), PrimitiveType::Cube, "Box");
        Frame();
        EXPECT_EQ(renderer.lastStats().meshUploads, 1)
            << round;               // a new mesh, even at an old address
        engine.scene().Destroy(o);  // at the end of the next frame, which still draws it
        EXPECT_EQ(Frame().items.size(), 1u);
    }
    EXPECT_TRUE(Frame().items.empty());
}

TEST_F(SceneRender, LightsAndFogFollowTheSceneAtRunTime) {
    AddCamera("Cam", {0, 0, 0});
    SceneObject& sun = engine.scene().CreateObject("Sun");
    sun.placement().SetEulerAngles({90, 0, 0});
    Light& l = sun.AddComponent<Light>();
    Light& lamp = engine.scene().CreateObject("Lamp").AddComponent<Light>();
    lamp.type = LightType::Point;
    lamp.placement().SetPosition({1, 2, 3});
    const RenderFrame& f = Frame();
    ASSERT_EQ(f.lights.size(), 2u);
    EXPECT_TRUE(ApproxEqual(f.lights[0].direction, {0, -1, 0}, 1e-5f));
    EXPECT_TRUE(ApproxEqual(f.lights[1].position, {1, 2, 3}));
    l.SetEnabled(false);
    ASSERT_EQ(Frame().lights.size(), 1u);
    EXPECT_EQ(renderer.lastFrame()->lights[0].type, LightType::Point);

    RenderSettings::Current().fog.enabled = true;
    RenderSettings::Current().fog.color = {0.1f, 0.2f, 0.3f, 1};
    RenderSettings::Current().fog.density = 0.05f;
    Frame();
    EXPECT_TRUE(renderer.lastFrame()->fog.enabled);
    EXPECT_EQ(renderer.lastFrame()->fog.color, Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(renderer.lastFrame()->fog.density, 0.05f);
}

TEST_F(SceneRender, SceneFilesNameTheRenderComponents) {
    const char* text = R"({"objects": [
      {"name": "Settings", "components": [{"type": "SceneRenderSettings", "fields": {
         "fog": true, "fogColor": [0.2, 0.6, 0.9], "fogDensity": 0.08, "fogMode": "Linear",
         "fogEndDistance": 90, "ambientLight": [0.5, 0.5, 0.5]}}]},
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1, -10], "components": [
         {"type": "Camera", "fields": {"fieldOfView": 45, "depth": 2, "clearFlags": "DepthOnly",
                                       "backgroundColor": [0, 0, 0], "farClipPlane": 100}}]},
      {"name": "Sun", "rotation": [50, 30, 0], "components": [
         {"type": "Light", "fields": {"type": "Directional", "intensity": 0.8}}]},
      {"name": "Ground", "components": [{"type": "MeshHolder", "fields": {"primitive": "Plane"}},
                                        {"type": "MeshRenderer", "fields": {"isStatic": true}}]}]})";
    SceneFileResult r = LoadSceneText(engine.scene(), text, "test.scene.json");
    ASSERT_TRUE(r.ok) << r.error;
    const RenderFrame& f = Frame();
    ASSERT_EQ(f.cameras.size(), 1u);
    EXPECT_EQ(f.cameras[0].fieldOfView, 45);
    EXPECT_EQ(f.cameras[0].clear, ClearMode::DepthOnly);
    EXPECT_TRUE(f.fog.enabled);
    EXPECT_EQ(f.fog.mode, FogMode::Linear);
    EXPECT_EQ(f.fog.end, 90);
    EXPECT_EQ(f.ambient, Color(0.5f, 0.5f, 0.5f, 1));
    // The static ground is drawn from the frame's static scene, not its per-frame items.
    EXPECT_TRUE(f.items.empty());
    ASSERT_TRUE(f.statics);
    ASSERT_EQ(f.statics->items.size(), 1u);
    EXPECT_TRUE(f.statics->items[0].isStatic);
    EXPECT_EQ(f.statics->items[0].mesh->vertices.size(), 4u);
    EXPECT_EQ(renderer.lastStats().staticBatches, 1);
    Json dump = DumpScene(engine.scene());
    EXPECT_NE(dump.dump().find("\"clearFlags\":\"DepthOnly\""), std::string::npos);

    // A bad value refuses the file with its place.
    SceneFileResult bad = LoadSceneText(
        engine.scene(),
        R"({"objects": [{"name": "C", "components": [{"type": "Camera", "fields": {"clearFlags": "Sky"}}]}]})",
        "bad.scene.json");
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.error.find("clearFlags"), std::string::npos) << bad.error;

    // A scene load puts the settings back to the defaults before the new scene's own apply.
    system.BeforeSceneClear(engine.scene());
    EXPECT_FALSE(RenderSettings::Current().fog.enabled);
}

// The GUI pass: widgets first, then the controls components draw, in one pass per frame.
TEST_F(SceneRender, ComponentsDrawTheirControlsOverTheWidgetsInTheGuiPass) {
    struct Menu : Component {
        int clicks = 0;
        void GuiPass() override { clicks += CurrentGui().Button({10, 10, 100, 30}, "Grid City"); }
    };
    Menu& menu = engine.scene().CreateObject("Menu").AddComponent<Menu>();
    auto& label = engine.scene().CreateObject("Label").AddComponent<TextLabel>();
    label.text = "Speed";
    Frame();
    ASSERT_EQ(gui.lastPass().size(), 2u);
    EXPECT_EQ(gui.lastPass()[0].kind, GuiRecord::Kind::OverlayText);
    EXPECT_EQ(gui.lastPass()[1].kind, GuiRecord::Kind::Button);
    ASSERT_TRUE(gui.Click("Grid City"));
    Frame();
    EXPECT_EQ(menu.clicks, 1);
    EXPECT_EQ(gui.passCount(), 2);
    EXPECT_EQ(&CurrentGui(), &gui);

    // A mouse press in the frame's input (origin bottom left) clicks the button under it.
    InputEvent press;
    press.type = InputEvent::Type::MouseDown;
    press.position = {50, 720 - 20};
    engine.Frame(1 / 60.0f, {press});
    EXPECT_EQ(menu.clicks, 2);
    InputEvent release = press;
    release.type = InputEvent::Type::MouseUp;
    press.position = {500, 500};
    engine.Frame(1 / 60.0f, {release, press});  // elsewhere: no click
    EXPECT_EQ(menu.clicks, 2);
}

class SceneSprites : public SceneRender {
  protected:
    void SetUp() override {
        png = std::filesystem::temp_directory_path() /
              ("korvel_sprite_" + std::to_string(::getpid()) + ".png");
        ASSERT_TRUE(WritePng(png.string(), Image::Filled(50, 20, Color::Red())));
        auto s = std::make_unique<Sprite>();
        s->file = png;
        s->SetName("flag");
        sprite =
            static_cast<Sprite*>(&Resources::Add("Sprites/flag", typeid(Sprite), std::move(s)));
    }
    void TearDown() override { std::filesystem::remove(png); }
    std::filesystem::path png;
    Sprite* sprite = nullptr;
};

TEST_F(SceneSprites, SpriteRenderersDrawTheirSpriteAtItsSizeAndBillboardsFaceTheMainCamera) {
    Camera& cam = AddCamera("Cam", {0, 0, -5});
    cam.placement().SetEulerAngles({0, 30, 0});
    SceneObject& item = engine.scene().CreateObject("Item");
    item.placement().SetEulerAngles({0, 90, 0});
    SpriteRenderer& s = item.AddComponent<SpriteRenderer>();
    s.sprite = sprite;
    const RenderFrame& f = Frame();
    ASSERT_EQ(f.items.size(), 1u);
    EXPECT_EQ(sprite->size, Vector2(50, 20));  // taken from the image
    ASSERT_NE(f.items[0].material.texture, nullptr);
    EXPECT_EQ(f.items[0].material.texture->image.width, 50);
    // 100 pixels to the metre: 0.5 x 0.2 m, turned with its object.
    Vector3 right = f.items[0].world.MultiplyVector({1, 0, 0});
    EXPECT_TRUE(ApproxEqual(right, Quaternion::Euler(0, 90, 0) * Vector3{0.5f, 0, 0}, 1e-5f));
    EXPECT_NEAR(f.items[0].world.MultiplyVector({0, 1, 0}).y, 0.2f, 1e-5f);

    s.billboard = true;
    Vector3 billboardRight = Frame().items[0].world.MultiplyVector({1, 0, 0});
    EXPECT_TRUE(ApproxEqual(billboardRight, cam.placement().right() * 0.5f, 1e-5f));
    EXPECT_TRUE(ApproxEqual(item.placement().eulerAngles(), {0, 90, 0}, 1e-3f));  // left alone

    EXPECT_FALSE(f.items[0].material.transparent());
    // A sprite with clear texels draws blended, so they leave no mark.
    Image cutout = Image::Filled(4, 4, Color::Red());
    cutout.Set(0, 0, Color::Clear());
    const std::filesystem::path cutoutPng = png.string() + ".cutout.png";
    ASSERT_TRUE(WritePng(cutoutPng.string(), cutout));
    auto cut = std::make_unique<Sprite>();
    cut->file = cutoutPng;
    s.sprite =
        static_cast<Sprite*>(&Resources::Add("Sprites/cutout", typeid(Sprite), std::move(cut)));
    EXPECT_TRUE(Frame().items[0].material.transparent());
    std::filesystem::remove(cutoutPng);

    // A sprite whose image is gone is reported once and not drawn.
    auto missing = std::make_unique<Sprite>();
    missing->file = "/nonexistent/korvel.png";
    missing->SetName("missing");
    s.sprite = static_cast<Sprite*>(
        &Resources::Add("Sprites/missing", typeid(Sprite), std::move(missing)));
    LogCapture log;
    EXPECT_TRUE(Frame().items.empty());
    Frame();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

// A countdown digit (50 x 20 here) in a wider box keeps its proportions when asked to.
TEST_F(SceneSprites, ASpriteThatKeepsItsAspectFitsCentredInItsRect) {
    auto& widget = engine.scene().CreateObject("Digit").AddComponent<SpriteWidget>();
    widget.sprite = sprite;
    widget.rect = {100, 100, 200, 200};
    Frame();
    EXPECT_EQ(system.widgets().overlay.items.at(0).rect, Rect(100, 100, 200, 200));
    widget.preserveAspect = true;
    Frame();
    EXPECT_EQ(system.widgets().overlay.items.at(0).rect, Rect(100, 160, 200, 80));
    // A speedometer needle turned 30 degrees counter-clockwise about z.
    widget.placement().SetLocalEulerAngles({0, 0, 30});
    Frame();
    EXPECT_NEAR(system.widgets().overlay.items.at(0).rotation, -30, 1e-3);
}

TEST_F(SceneSprites, WidgetsBecomeTheOverlayWhereTheyStand) {
    SceneObject& panel = engine.scene().CreateObject("Panel");
    panel.AddComponent<FillImage>().rect = {100, 100, 400, 200};
    auto& fill = panel.RequireComponent<FillImage>();
    fill.fillAmount = 0.25f;
    fill.color = Color::Green();
    SceneObject& label = engine.scene().CreateObject("Label", &panel);
    auto& text = label.AddComponent<TextLabel>();
    text.text = "Speed 42";
    text.fontSize = 18;
    auto& anchor = label.AddComponent<WidgetAnchor>();
    anchor.container = &panel;
    anchor.anchorMin = {1, 0};
    anchor.anchorMax = {1, 0};
    anchor.offsetMin = {-100, 10};
    anchor.offsetMax = {0, 40};
    SceneObject& bar = engine.scene().CreateObject("Bar");
    auto& slider = bar.AddComponent<Slider>();
    slider.rect = {0, 600, 200, 20};
    slider.SetValue(0.5f);
    SceneObject& icon = engine.scene().CreateObject("Icon");
    auto& widget = icon.AddComponent<SpriteWidget>();
    widget.sprite = sprite;
    widget.alpha = 0.5f;
    widget.rect = {10, 10, 64, 64};
    icon.placement().SetLocalScale({2, 2, 1});  // a scale tween grows it about its centre

    Frame();
    const Overlay2D& ov = system.widgets().overlay;
    ASSERT_EQ(ov.items.size(), 6u);  // fill, label, slider (3 parts), icon
    EXPECT_EQ(ov.items[0].rect, Rect(100, 100, 100, 200));
    EXPECT_EQ(ov.items[1].kind, OverlayItem::Kind::Text);
    EXPECT_EQ(ov.items[1].text, "Speed 42");
    EXPECT_EQ(ov.items[1].rect, Rect(400, 110, 100, 30));
    EXPECT_EQ(ov.items[1].style.fontSize, 18);
    EXPECT_EQ(ov.items[3].rect.width, 100);  // half the slider filled
    EXPECT_EQ(ov.items[5].rect, Rect(-22, -22, 128, 128));
    EXPECT_EQ(ov.items[5].color.a, 0.5f);
    EXPECT_NE(ov.items[5].texture, nullptr);
    // The GUI pass drew the overlay, and a point names the topmost widget there.
    EXPECT_EQ(gui.Texts(GuiRecord::Kind::OverlayText), std::vector<std::string>{"Speed 42"});
    EXPECT_EQ(system.widgets().WidgetAt({450, 120}), "Panel/Label");
    EXPECT_EQ(system.widgets().WidgetAt({150, 250}), "Panel");
    EXPECT_EQ(system.widgets().WidgetAt({700, 400}), "");

    // Hidden widgets are not drawn; an anchor that names itself falls back to the screen.
    label.SetActive(false);
    anchor.container = &label;
    fill.fillAmount = std::numeric_limits<float>::quiet_NaN();
    Frame();
    EXPECT_EQ(system.widgets().overlay.items.size(), 5u);
    EXPECT_EQ(system.widgets().overlay.items[0].rect.width, 0);
}

}  // namespace
// A sprite widget turned about the z axis (a wiper blade, a speedometer needle) is drawn turned,
// counter-clockwise on screen for a positive angle, about its pivot.
TEST_F(SceneSprites, SpriteWidgetsTurnAboutTheirPivot) {
    SceneObject& blade = engine.scene().CreateObject("Blade");
    auto& widget = blade.AddComponent<SpriteWidget>();
    widget.sprite = sprite;
    widget.pivot = {0.5f, 0};
    for (float degrees : {0.0f, 90.0f, 250.0f}) {
        blade.placement().SetEulerAngles({0, 0, degrees});
        Frame();
        const Overlay2D& ov = system.widgets().overlay;
        ASSERT_EQ(ov.items.size(), 1u);
        EXPECT_NEAR(std::remainder(ov.items[0].rotation + degrees, 360.0f), 0, 1e-3) << degrees;
        EXPECT_EQ(ov.items[0].pivot, Vector2(0.5f, 0));
    }
}

}  // namespace korvel
