// The loading overlay and the level button: the label's dots on scaled time, Hide stopping the
// runs started by name, and real background loads from one scene file to another with the
// surviving overlay shown while loading. Also the URL button and frozen-time particles.
#include "services/loading_screen.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/component_api.h"
#include "engine/effects/particle_system.h"
#include "engine/render/particle_renderer.h"
#include "engine/render/register_render_components.h"
#include "engine/widgets/widgets.h"
#include "packages/ads/ads.h"
#include "services/load_level_on_click_async.h"
#include "services/open_url.h"
#include "services/particle_no_time_scale.h"
#include "services/register_services_components.h"
#include "tests/engine/settings/temp_folder.h"

namespace korvel {
namespace {

// Starts the label animation on itself, as a level button does.
class LabelStarter : public Component {
  public:
    // The sequence belongs to this component and not to the screen, so it ends when the button's
    // object goes, even if the overlay lives on.
    void Begin(LoadingScreen& s) { StartSequence(s.LabelUpdate()); }
};

class Overlay : public ::testing::Test {
  protected:
    // The screen sits on the canvas and switches its child, so hiding the overlay leaves the
    // component's own object active. The fields are filled before attaching because the label text
    // and the hidden state are already set when Attach returns.
    LoadingScreen& MakeScreen() {
        SceneObject& canvas = engine.scene().CreateObject("Canvas");
        SceneObject& overlay = engine.scene().CreateObject("Overlay", &canvas);
        auto made = std::make_unique<LoadingScreen>();
        made->loadingScreen = &overlay;
        made->loadingLabel =
            &engine.scene().CreateObject("Label", &overlay).AddComponent<TextLabel>();
        return static_cast<LoadingScreen&>(canvas.Attach(std::move(made)));
    }
    // The number of frames depends on `dt`: at the default 0.25, Run(1) is four frames, enough for
    // one step of the label.
    void Run(double seconds, float dt = 0.25f) {
        for (double t = 0; t < seconds - 1e-9; t += dt) engine.Frame(dt);
    }
    Engine engine;
};

TEST_F(Overlay, TheLabelStepsThroughThreeDotsAndBackOnePerSecond) {
    LoadingScreen& screen = MakeScreen();
    EXPECT_EQ(screen.loadingLabel->text, "Loading");
    EXPECT_FALSE(screen.loadingScreen->activeSelf());
    engine.scene().CreateObject("Button").AddComponent<LabelStarter>().Begin(screen);
    std::vector<std::string> seen;
    // Five steps are one more than a full cycle: the dot count goes 1, 2, 3, back to 0 and then 1
    // again, which covers the wrap as well as the restart.
    for (int s = 0; s < 5; ++s) {
        Run(1);
        seen.push_back(screen.loadingLabel->text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Loading.", "Loading..", "Loading...", "Loading",
                                              "Loading."}));
}

TEST_F(Overlay, TheDotsStandStillWhileTimeIsFrozen) {
    LoadingScreen& screen = MakeScreen();
    Time::SetTimeScale(0);
    engine.scene().CreateObject("Button").AddComponent<LabelStarter>().Begin(screen);
    // Twenty frames pass without any scaled time, so the first one-second wait has not even begun
    // to run down. With the scale back at 1, a full second is needed for the first dot.
    Run(5);
    EXPECT_EQ(screen.loadingLabel->text, "Loading");
    Time::SetTimeScale(1);
    Run(1);
    EXPECT_EQ(screen.loadingLabel->text, "Loading.");
}

TEST_F(Overlay, HideStopsTheRunsStartedByNameAndResetsTheLabel) {
    LoadingScreen& screen = MakeScreen();
    screen.Show();
    EXPECT_TRUE(screen.loadingScreen->activeSelf());
    engine.scene().CreateObject("Button").AddComponent<LabelStarter>().Begin(screen);
    // The second second is what matters: the button's own run makes one step and hands over to a
    // run that the screen starts by name, and that is the kind Hide can stop.
    Run(2);  // the first run, then one started by name
    EXPECT_EQ(screen.loadingLabel->text, "Loading..");
    screen.Hide();
    EXPECT_FALSE(screen.loadingScreen->activeSelf());
    EXPECT_EQ(screen.loadingLabel->text, "Loading");
    // The count is reset along with the text; otherwise the next animation would carry on from two
    // dots.
    EXPECT_EQ(screen.dots(), 0);
    // A run that survived Hide would have made three steps by now and left dots in the label.
    Run(3);
    EXPECT_EQ(screen.loadingLabel->text, "Loading");
}

// Two scene files: "menu" with the surviving overlay and a level button, "level" with a copy
// of the overlay of its own (which must give way) and a marker object.
class LevelLoad : public ::testing::Test {
  protected:
    // The label time is written into the menu file as text, 1 becoming 1.000000, so changing
    // `labelTime` later has no effect until this is called again.
    void SetUp() override {
        RegisterWidgetComponents();
        RegisterServicesComponents();
        Write("menu", R"({"objects": [
          {"name": "Loading", "components": [{"type": "LoadingScreen", "fields": {
              "dontDestroy": true, "loadingScreen": "Loading/Overlay", "loadingLabel": "Loading/Overlay/Label",
              "labelUpdateTime": )" +
                          std::to_string(labelTime) + R"(}}],
           "children": [{"name": "Overlay", "children": [{"name": "Label", "components": [{"type": "TextLabel"}]}]}]},
          {"name": "Play", "components": [{"type": "LoadLevelOnClickAsync", "fields": {"levelName": "level"}}]},
          {"name": "Nowhere", "components": [{"type": "LoadLevelOnClickAsync"}]}
        ]})");
        Write("level", R"({"objects": [
          {"name": "Loading", "components": [{"type": "LoadingScreen", "fields": {
              "dontDestroy": true, "loadingScreen": "Loading/Overlay", "loadingLabel": "Loading/Overlay/Label"}}],
           "children": [{"name": "Overlay", "children": [{"name": "Label", "components": [{"type": "TextLabel"}]}]}]},
          {"name": "LevelMarker"}
        ]})");
        engine.SetSceneList(
            {{"menu", folder / "menu.scene.json"}, {"level", folder / "level.scene.json"}});
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder / (name + ".scene.json")) << text;
    }
    void Load(const std::string& name) {
        // The result is true when the load failed, hence the ASSERT_FALSE. The name must be in the
        // scene list, as the lookup is dereferenced without a check.
        ASSERT_FALSE(engine.LoadSceneNow(*engine.FindScene(name)));
    }
    // The tap is delivered together with one frame, so on return the button has handled it and a
    // background load may already be under way.
    void Tap(const std::string& widget) {
        InputEvent tap;
        tap.type = InputEvent::Type::Tap;
        tap.widget = widget;
        engine.Frame(dt, {tap});
    }
    std::vector<LoadingScreen*> Screens() {
        return engine.scene().FindComponentsOfType<LoadingScreen>();
    }

    test_support::TempFolder folder;
    float labelTime = 1;
    const float dt = 1.0f / 60;
    Engine engine;
};

TEST_F(LevelLoad, ALevelButtonLoadsTheNextSceneBehindTheSurvivingOverlay) {
    Load("menu");
    // The raw pointer may be kept across the scene change because the menu's screen is marked
    // dontDestroy. Comparing it later proves that the same object is still in charge.
    LoadingScreen* screen = LoadingScreen::Instance.get();
    ASSERT_NE(screen, nullptr);
    // The request counter is static and carries over from other tests, so it is compared with its
    // value before the tap and not with a fixed number.
    const int ads = Ads::interstitialRequests();
    Tap("Play");
    EXPECT_EQ(Ads::interstitialRequests(), ads + 1);
    // Shown from the frame of the tap while the engine loads in the background.
    std::vector<bool> shown;
    while (engine.isLoading()) {
        // The overlay is sampled before the frame is run, so each sample falls within the load and
        // the frame that finishes it is not judged.
        shown.push_back(screen->loadingScreen->activeSelf());
        engine.Frame(dt);
    }
    // Without this check, a load that ended within the tap's frame would leave the list empty and
    // let the next comparison pass without having tested anything.
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(shown, std::vector<bool>(shown.size(), true));
    EXPECT_NE(engine.scene().FindByName("LevelMarker"), nullptr);
    EXPECT_EQ(engine.scene().FindByName("Play"), nullptr);
    EXPECT_EQ(engine.activeSceneName(), "level");

    // The new scene is in place, but one more frame is needed for the screen to notice that
    // loading is over and for the level's copy to be removed.
    engine.Frame(dt);
    EXPECT_EQ(LoadingScreen::Instance.get(), screen) << "the first overlay survives and wins";
    EXPECT_FALSE(screen->isShown);
    EXPECT_FALSE(screen->loadingScreen->activeSelf());
    EXPECT_EQ(Screens().size(), 1u) << "the level's own copy removed itself";
    // The button that started the dots went with the menu before their first wait was over.
    for (int i = 0; i < 180; ++i) engine.Frame(dt);
    EXPECT_EQ(screen->loadingLabel->text, "Loading");
}

TEST_F(LevelLoad, DotsStartedDuringTheLoadStopWhenItIsOver) {
    labelTime = 0.01f;  // the first step falls inside the load
    // The fixture has already written the menu with a label time of 1, so the files are written
    // again with 0.01. A frame lasts about 0.0167 s, longer than that wait, so the first step is
    // due on the frame after the start.
    SetUp();
    Load("menu");
    LoadingScreen* screen = LoadingScreen::Instance.get();
    Tap("Play");
    std::string duringLoad;
    while (engine.isLoading()) {
        engine.Frame(dt);
        // The text is taken while the load is still running. The second condition secures one
        // sample even if the first frame finishes the load.
        if (engine.isLoading() || duringLoad.empty()) duringLoad = screen->loadingLabel->text;
    }
    EXPECT_EQ(duringLoad, "Loading.");
    engine.Frame(dt);  // the load is over: hidden, runs stopped
    for (int i = 0; i < 60; ++i) engine.Frame(dt);
    EXPECT_EQ(screen->loadingLabel->text, "Loading");
}

TEST_F(LevelLoad, AnEmptyLevelNameDoesNothingAndShowsNoAdvertisement) {
    Load("menu");
    const int ads = Ads::interstitialRequests();
    // This button has no levelName in the scene file, so its name is empty. It has to give up
    // before asking for an advertisement as well as before loading.
    Tap("Nowhere");
    EXPECT_FALSE(engine.isLoading());
    EXPECT_EQ(Ads::interstitialRequests(), ads);
}

TEST_F(LevelLoad, WithoutAnOverlayTheSceneStillLoads) {
    Write("bare", R"({"objects": [{"name": "Play", "components": [
        {"type": "LoadLevelOnClickAsync", "fields": {"levelName": "level"}}]}]})");
    engine.SetSceneList(
        {{"bare", folder / "bare.scene.json"}, {"level", folder / "level.scene.json"}});
    Load("bare");
    // The instance is static and the bare scene has no screen of its own, so it is emptied
    // explicitly. The button must then start the load without showing anything.
    LoadingScreen::Instance = nullptr;
    Tap("Play");
    // The load goes on in the background after the tap, so a few frames pass before the new scene
    // is searched.
    for (int i = 0; i < 5; ++i) engine.Frame(dt);
    EXPECT_NE(engine.scene().FindByName("LevelMarker"), nullptr);
}

TEST(UrlButton, OpensItsAddressAndRemovesItselfWhenNotOfferedOnAndroid) {
    Engine engine;
    SceneObject& shown = engine.scene().CreateObject("Site");
    shown.AddComponent<OpenUrl>().andoidURL = "https://example.org/korvel";
    SceneObject& hidden = engine.scene().CreateObject("Hidden");
    // The first frame switches this object off and does not destroy it, so the reference can still
    // be read below.
    hidden.AddComponent<OpenUrl>().android = false;
    engine.Frame(0.1f);
    EXPECT_TRUE(shown.activeSelf());
    EXPECT_FALSE(hidden.activeSelf());
    InputEvent tap;
    tap.type = InputEvent::Type::Tap;
    tap.widget = "Site";
    engine.Frame(0.1f, {tap});
    EXPECT_EQ(Application::lastOpenedURL(), "https://example.org/korvel");
}

TEST(FrozenParticles, MoveOnUnscaledTimeOnlyWhileTimeIsFrozen) {
    Engine engine;
    SceneObject& o = engine.scene().CreateObject("Sparks");
    ParticleSystem& ps = o.AddComponent<ParticleSystem>();
    ParticleRenderer& renderer = o.AddComponent<ParticleRenderer>();
    // This is added last because it sets the renderer's sorting order as it is created: the value
    // is checked before any frame has run, so the renderer must already be there.
    o.AddComponent<ParticleNoTimeScale>();
    EXPECT_EQ(renderer.sortingOrder, 1);
    Time::SetTimeScale(0);
    // Ten frames of 0.1 s give the particle system one second although scaled time stands still,
    // so the movement must come from the added component.
    for (int i = 0; i < 10; ++i) engine.Frame(0.1f);
    EXPECT_NEAR(ps.time(), 1.0f, 1e-4);
    EXPECT_GT(ps.particleCount(), 0);
    Time::SetTimeScale(1);
    for (int i = 0; i < 10; ++i) engine.Frame(0.1f);
    // The second batch adds one more second, from 1.0 to 2.0. If the component kept stepping at
    // normal speed beside the engine, the clock would reach about 3.0.
    EXPECT_NEAR(ps.time(), 2.0f, 1e-4) << "at normal time the system moves once per frame";
}

}  // namespace
}  // namespace korvel
