/*
 * Runs a real engine through scene loads and checks which GameSettings object ends up in the
 * static Instance slot and which controls choice it carries. The fixture writes two scene files to
 * a temporary directory; the tests load them, then step a frame so that pending removals finish
 * before anything is counted. ControlsChooser writes the player's choice through Instance, and the
 * tests read it back from there.
 */
#include "game/hud/game_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/component_api.h"
#include "engine/scene/scene_file.h"
#include "game/hud/controls_chooser.h"
#include "game/hud/register_hud_components.h"

using namespace korvel;
namespace fs = std::filesystem;

namespace {

// Two small scenes, each with its own settings object and a marker object.
class SettingsAcrossLoads : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterHudComponents();
        // Process id and test name keep the directory unique, so tests running in parallel
        // processes can't overwrite or remove each other's scenes.
        dir = fs::temp_directory_path() /
              ("korvel_game_settings_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        first = Write("first", "Menu", R"("controlsType": "Simple", "selectedCar": 4)");
        second = Write("second", "Drive", R"("controlsType": "Simple")");
    }
    void TearDown() override { fs::remove_all(dir); }

    SceneEntry Write(const std::string& name, const std::string& marker,
                     const std::string& fields) {
        fs::path file = dir / (name + ".scene.json");
        // The stream is a temporary, closed and flushed when this statement ends, so the file is
        // complete before the engine reads it. The fields text goes between the braces unchanged
        // and must be comma-separated JSON members.
        std::ofstream(file) << R"({"objects": [{"name": ")" << marker << R"("},
            {"name": "Settings", "components": [{"type": "GameSettings", "fields": {)"
                            << fields << R"(}}]}]})";
        return {name, file};
    }
    std::vector<GameSettings*> LiveSettings() {
        return engine.scene().FindComponentsOfType<GameSettings>();
    }

    Engine engine;
    fs::path dir;
    SceneEntry first, second;
};

TEST_F(SettingsAcrossLoads, TheFirstOneStaysAndKeepsTheChoice) {
    // An empty result means the load succeeded.
    ASSERT_FALSE(engine.LoadSceneNow(first).has_value());
    GameSettings* kept = GameSettings::Instance.get();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->selectedCar, 0);  // reset on creation whatever the scene says
    EXPECT_TRUE(kept->object().survivesLoads());

    auto& chooser = engine.scene().CreateObject("Chooser").AddComponent<ControlsChooser>();
    chooser.SelectAcceleration();
    engine.Frame(1.0f / 60);

    ASSERT_FALSE(engine.LoadSceneNow(second).has_value());
    engine.Frame(1.0f / 60);  // the late copy goes at the end of the frame
    EXPECT_EQ(engine.scene().FindByName("Menu"), nullptr);
    EXPECT_NE(engine.scene().FindByName("Drive"), nullptr);
    EXPECT_EQ(GameSettings::Instance.get(), kept);
    ASSERT_EQ(LiveSettings().size(), 1u);
    EXPECT_EQ(LiveSettings()[0], kept);
    // The second scene's own settings say Simple, so Accelerometer can only come from the object
    // kept from the first.
    EXPECT_EQ(kept->controlsType, ControlsType::Accelerometer);

    // And back again: still the same one.
    ASSERT_FALSE(engine.LoadSceneNow(first).has_value());
    engine.Frame(1.0f / 60);
    ASSERT_EQ(LiveSettings().size(), 1u);
    EXPECT_EQ(GameSettings::Instance.get(), kept);
}

TEST_F(SettingsAcrossLoads, WithoutKeepAliveTheLastOneTakesTheSlotAndDiesWithItsScene) {
    ASSERT_FALSE(engine.LoadSceneNow(first).has_value());
    GameSettings* kept = GameSettings::Instance.get();
    // LoadSceneText adds to the running scene instead of replacing it, so the kept object and
    // Local live side by side. The frame afterwards would remove a rejected copy; a count of two
    // shows that none was.
    auto r = LoadSceneText(engine.scene(), R"({"objects": [{"name": "Local", "components": [
        {"type": "GameSettings", "fields": {"dontDestroy": false}}]}]})",
                           "local");
    ASSERT_TRUE(r.ok) << r.error;
    engine.Frame(1.0f / 60);
    GameSettings* local = engine.scene().FindByName("Local")->GetComponent<GameSettings>();
    EXPECT_EQ(GameSettings::Instance.get(), local);
    EXPECT_FALSE(local->object().survivesLoads());
    EXPECT_EQ(LiveSettings().size(), 2u);
    EXPECT_NE(kept, local);
}

TEST_F(SettingsAcrossLoads, ChooserRecordsBothChoicesAndLeavesThePanelAsItIs) {
    ASSERT_FALSE(engine.LoadSceneNow(first).has_value());
    auto& panel = engine.scene().CreateObject("Panel");
    auto& chooser = engine.scene().CreateObject("Chooser").AddComponent<ControlsChooser>();
    chooser.controlsContainer = &panel;
    chooser.CloseControlsChooser();
    EXPECT_FALSE(panel.activeSelf());
    chooser.OpenControlsChooser();
    EXPECT_TRUE(panel.activeSelf());
    // Selecting only records the choice; hiding the panel takes a separate CloseControlsChooser
    // call.
    chooser.SelectAcceleration();
    EXPECT_EQ(GameSettings::Instance->controlsType, ControlsType::Accelerometer);
    EXPECT_TRUE(panel.activeSelf());
    chooser.SelectSimpleControls();
    EXPECT_EQ(GameSettings::Instance->controlsType, ControlsType::Simple);
}

TEST(ControlsChooser, WithoutSettingsTheChoiceIsAnErrorNotACrash) {
    Engine engine;
    RegisterHudComponents();
    // Instance is static and doesn't start afresh with each Engine, so it is emptied here whatever
    // ran before.
    GameSettings::Instance.reset();
    auto& chooser = engine.scene().CreateObject("Chooser").AddComponent<ControlsChooser>();
    EXPECT_THROW(chooser.SelectAcceleration(), EngineError);
}

}  // namespace
