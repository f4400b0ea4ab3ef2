// Screenshot checks of whole scenes: objects with cameras, mesh renderers, fog settings and
// widgets, stepped by the engine with the render system on the OpenGL renderer and the ImGui
// GUI, read back from the screen through a PNG file.
#include <SDL.h>

#include "engine/component_api.h"
#include "engine/render/camera.h"
#include "engine/render/graphics_quality.h"
#include "engine/render/light.h"
#include "engine/render/mesh_holder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_objects.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/widget_overlay.h"
#include "engine/render/world_lines.h"
#include "engine/settings/settings_store.h"
#include "engine/widgets/widgets.h"
#include "engine/window/window_system.h"
#include "tests/engine/render/gl/gl_screen.h"
#include "tests/engine/settings/temp_folder.h"

namespace korvel {
namespace {

class GlScene : public GlScreen {
  protected:
    void SetUp() override {
        GlScreen::SetUp();
        if (HasFatalFailure()) return;
        Screen::SetSize(kWidth, kHeight);
        system = std::make_unique<RenderSystem>(*renderer_, *gui_);
        system->CaptureFrames(true);
        system->SetPresent([] { window_->SwapBuffers(); });
        engine.AddSystem(*system);
    }
    void TearDown() override {
        engine.scene().Clear(false);
        system.reset();
        Resources::Clear();
    }

    // Runs one frame and returns the screen as it was before the swap.
    Image Shot(const char* name) {
        engine.Frame(1 / 60.0f);
        EXPECT_TRUE(system->lastCapture().has_value());
        return system->lastCapture() ? ThroughPng(*system->lastCapture(), name) : Image{};
    }

    Camera& AddCamera(const char* name, Vector3 position, Color background = Color::Black()) {
        SceneObject& o = engine.scene().CreateObject(name);
        o.placement().SetPosition(position);
        Camera& c = o.AddComponent<Camera>();
        c.backgroundColor = background;
        c.farClipPlane = 100;
        return c;
    }
    SceneObject& AddBox(const char* name, Vector3 position, Vector3 scale, Color color) {
        SceneObject& o = CreatePrimitive(engine.scene(), PrimitiveType::Cube, name);
        o.placement().SetPosition(position);
        o.placement().SetLocalScale(scale);
        o.RequireComponent<MeshRenderer>().material().color = color;
        return o;
    }

    Engine engine;
    std::unique_ptr<RenderSystem> system;
};

// The scene's fog colours the far wall; a fog colour written at run time shows in the next
// frame (what a fog zone's blend does).
TEST_F(GlScene, SceneFogShowsItsColourAtTheFarPlaneAndFollowsRunTimeChanges) {
    Camera& cam = AddCamera("Main Camera", {0, 0, 0});
    AddBox("Wall", {0, 0, 99}, {400, 400, 0.1f}, Color::Red());
    AddBox("Near", {-1, 0, 3}, {1, 1, 1}, Color::Green());
    const Vector3 far = cam.WorldToScreenPoint({0, 0, 99});
    const Vector3 near = cam.WorldToScreenPoint({-1, 0, 2.5f});

    Image clear = Shot("scene_nofog");
    // Lit by the ambient light only (no lights in the scene): a dark red.
    EXPECT_GT(AtScreenPoint(clear, far).r, 0.1f);
    EXPECT_LT(AtScreenPoint(clear, far).b, 0.02f);

    FogDesc& fog = RenderSettings::Current().fog;
    fog.enabled = true;
    fog.color = {0.2f, 0.6f, 0.9f, 1};
    fog.density = 0.08f;
    Image fogged = Shot("scene_fog");
    EXPECT_TRUE(Near(AtScreenPoint(fogged, far), fog.color))
        << Describe(AtScreenPoint(fogged, far));
    Color box = AtScreenPoint(fogged, near);
    EXPECT_GT(box.g, box.b) << Describe(box);  // 2.5 m away: mostly its own colour

    fog.color = {0.9f, 0.5f, 0.1f, 1};
    Image changed = Shot("scene_fog_changed");
    EXPECT_TRUE(Near(AtScreenPoint(changed, far), fog.color))
        << Describe(AtScreenPoint(changed, far));
}

// The sun's shadow: a box on the ground seen from above casts a shadow away from the sun that
// is darker than the lit ground beside it; with the quality set low there is none. The sky
// fills what no object covers, bluer towards the zenith.
TEST_F(GlScene, TheSunCastsShadowsAtHighQualityAndTheSkyFillsTheBackground) {
    Camera& cam = AddCamera("Main Camera", {0, 12, -25});
    cam.placement().SetEulerAngles({25, 0, 0});  // the top of the picture above the horizon
    SceneObject& sun = engine.scene().CreateObject("Sun");
    sun.placement().SetEulerAngles({55, 90, 0});  // travelling down and towards +x
    sun.AddComponent<Light>().intensity = 1;
    RenderSettings::Current().ambient = {0.3f, 0.3f, 0.3f, 1};
    RenderSettings::Current().shadows.enabled = true;
    RenderSettings::Current().sky.enabled = true;
    SceneObject& ground = AddBox("Ground", {0, -0.5f, 0}, {40, 1, 40}, {0.6f, 0.6f, 0.6f, 1});
    ground.RequireComponent<MeshRenderer>().SetStatic(true);
    AddBox("Tower", {0, 2, 0}, {2, 4, 2}, Color::Red());
    // The shadow falls to the right of the tower (+x), the ground left of it is lit.
    const Vector3 shade = cam.WorldToScreenPoint({2.3f, 0, 0});
    const Vector3 lit = cam.WorldToScreenPoint({-2.3f, 0, 0});

    test_support::TempFolder settings;  // the quality is stored; not in the user's folder
    SettingsStore::SetFolder(settings.path());
    Graphics::SetQuality(GraphicsQuality::High);
    Image high = Shot("scene_shadow_high");
    const float inShade = AtScreenPoint(high, shade).g, inSun = AtScreenPoint(high, lit).g;
    EXPECT_LT(inShade, inSun * 0.7f)
        << Describe(AtScreenPoint(high, shade)) << Describe(AtScreenPoint(high, lit));
    // The sky at the top of the picture: blue, deeper than nearer the horizon.
    Color zenith = high.At(kWidth / 2, 2), horizon = high.At(kWidth / 2, kHeight / 10);
    EXPECT_GT(zenith.b, zenith.r + 0.1f) << Describe(zenith);
    EXPECT_GT(zenith.b - zenith.r, horizon.b - horizon.r) << Describe(zenith) << Describe(horizon);

    Graphics::SetQuality(GraphicsQuality::Low);
    Image low = Shot("scene_shadow_low");
    EXPECT_NEAR(AtScreenPoint(low, shade).g, AtScreenPoint(low, lit).g, 0.03f);
    SettingsStore::SetFolder({});
    Graphics::ReloadQuality();
}

TEST_F(GlScene, SwitchingCameraObjectsChangesThePicture) {
    AddCamera("Outside", {0, 0, 0}, {0.1f, 0.1f, 0.1f, 1});
    Camera& inside = AddCamera("Inside", {0, 0, 0}, {0.1f, 0.1f, 0.1f, 1});
    inside.placement().SetEulerAngles({0, 180, 0});
    inside.object().SetActive(false);
    AddBox("Ahead", {0, 0, 10}, {2, 2, 2}, Color::Red());
    AddBox("Behind", {0, 0, -10}, {2, 2, 2}, Color::Blue());
    const Vector3 middle{kWidth / 2.0f, kHeight / 2.0f, 0};

    Image front = Shot("scene_front");
    Color a = AtScreenPoint(front, middle);
    EXPECT_GT(a.r, 0.1f);
    EXPECT_LT(a.b, 0.02f);
    // As the game's camera button does: one camera's object off, the other's on.
    engine.scene().FindByName("Outside")->SetActive(false);
    inside.object().SetActive(true);
    Image back = Shot("scene_back");
    Color b = AtScreenPoint(back, middle);
    EXPECT_GT(b.b, 0.1f);
    EXPECT_LT(b.r, 0.02f);
    EXPECT_NE(front.rgba, back.rgba);
}

// Widgets on screen: a label's text pixels stand in its rectangle; a slider and a fill image
// show their filled parts.
TEST_F(GlScene, WidgetsDrawWhereTheyStand) {
    AddCamera("Main Camera", {0, 0, 0});
    SceneObject& hud = engine.scene().CreateObject("Hud");
    TextLabel& label = engine.scene().CreateObject("Speed", &hud).AddComponent<TextLabel>();
    label.text = "Speed 120 km/h";
    label.fontSize = 13;
    label.rect = {100, 50, 200, 30};
    Slider& slider = engine.scene().CreateObject("Fuel", &hud).AddComponent<Slider>();
    slider.rect = {100, 200, 200, 20};
    slider.SetValue(0.5f);
    FillImage& bar = engine.scene().CreateObject("Bar", &hud).AddComponent<FillImage>();
    bar.rect = {400, 200, 200, 40};
    bar.fillAmount = 0.25f;
    bar.color = Color::Green();

    Image img = Shot("scene_widgets");
    int inside = 0, outside = 0;
    const Rect text = label.rect;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < img.width; ++x) {
            Color c = img.At(x, y);
            bool lit = c.r + c.g + c.b > 0.6f;
            (text.Contains({static_cast<float>(x), static_cast<float>(y)}) ? inside : outside) +=
                lit;
        }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(Near(img.At(150, 210), kSliderFill)) << Describe(img.At(150, 210));  // filled half
    EXPECT_TRUE(Near(img.At(260, 210), kSliderTrack, 0.05f)) << Describe(img.At(260, 210));
    EXPECT_TRUE(Near(img.At(420, 220), Color::Green()));
    EXPECT_TRUE(Near(img.At(480, 220), Color::Black()));  // beyond a quarter
}

// Lines drawn after the camera has rendered show over the scene, in the material's colour.
class Crosshair : public Component {
  public:
    Ref<Material> material;
    void AfterCameraRender(Camera&) override {
        const Vector3 segments[] = {{-1, 0, 5}, {1, 0, 5}, {0, -1, 5}, {0, 1, 5}};
        DrawLines(material.get(), segments);
    }
};

TEST_F(GlScene, OverlayLinesShowThroughTheirCamera) {
    Camera& cam = AddCamera("Main Camera", {0, 0, 0});
    auto m = std::make_unique<Material>();
    m->color = Color::Yellow();
    Material& yellow =
        static_cast<Material&>(Resources::Add("Lines", typeid(Material), std::move(m)));
    cam.object().AddComponent<Crosshair>().material = &yellow;
    Image img = Shot("scene_lines");
    Vector3 left = cam.WorldToScreenPoint({-0.5f, 0, 5});
    int yellowPixels = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        Color c = AtScreenPoint(img, {left.x, left.y + static_cast<float>(dy), 0});
        yellowPixels += Near(c, Color::Yellow(), 0.05f);
    }
    EXPECT_GE(yellowPixels, 1);
    EXPECT_TRUE(Near(AtScreenPoint(img, cam.WorldToScreenPoint({-0.5f, 0.5f, 5})), Color::Black()));
}

// A sprite in the world: its opaque texels show, its clear ones leave what stands behind.
TEST_F(GlScene, SpriteCutOutsShowWhatStandsBehindThem) {
    Camera& cam = AddCamera("Main Camera", {0, 0, 0});
    AddBox("Behind", {0, 0, 8}, {6, 6, 0.2f}, Color::Green());
    Image picture = Image::Filled(100, 100, Color::Red());
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 50; ++x) picture.Set(x, y, Color::Clear());
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("korvel_cutout_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(WritePng(file.string(), picture));
    auto sprite = std::make_unique<Sprite>();
    sprite->file = file;
    Sprite& s =
        static_cast<Sprite&>(Resources::Add("Sprites/cutout", typeid(Sprite), std::move(sprite)));
    SceneObject& item = engine.scene().CreateObject("Item");
    item.placement().SetPosition({0, 0, 4});
    item.AddComponent<SpriteRenderer>().sprite = &s;  // 1 x 1 m at 100 pixels to the metre
    Image img = Shot("scene_cutout");
    std::filesystem::remove(file);
    Color left = AtScreenPoint(img, cam.WorldToScreenPoint({-0.25f, 0, 4}));
    Color right = AtScreenPoint(img, cam.WorldToScreenPoint({0.25f, 0, 4}));
    EXPECT_GT(left.g, 0.1f) << Describe(left);  // the box behind, lit by the ambient light
    EXPECT_LT(left.r, 0.02f) << Describe(left);
    EXPECT_TRUE(Near(right, Color::Red())) << Describe(right);  // sprites are unlit
}

// Counts the taps on its object.
class TapCounter : public Component {
  public:
    int taps = 0;
    void OnTap() override { ++taps; }
};

// In a window, a left click on a widget is a tap on it; elsewhere it is only a mouse click.
TEST_F(GlScene, AClickOnAWidgetInTheWindowIsATapOnIt) {
    WindowSystem windowSystem(*window_);
    windowSystem.SetTapTarget([this](Vector2 p) { return system->widgets().WidgetAt(p); });
    engine.AddSystem(windowSystem);
    AddCamera("Main Camera", {0, 0, 0});
    SceneObject& button = engine.scene().CreateObject("Reset");
    button.AddComponent<SpriteWidget>().rect = {500, 20, 100, 40};
    TapCounter& counter = button.AddComponent<TapCounter>();
    engine.Frame(1 / 60.0f);  // the widgets take their places

    auto click = [](int x, int y) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
            SDL_PushEvent(&e);
        }
    };
    click(550, 40);
    engine.Frame(1 / 60.0f);
    EXPECT_EQ(counter.taps, 1);
    click(100, 300);
    engine.Frame(1 / 60.0f);
    EXPECT_EQ(counter.taps, 1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));  // still a mouse click for the game
    EXPECT_EQ(Input::mousePosition(), Vector2(100, kHeight - 300));
}

}  // namespace
}  // namespace korvel
