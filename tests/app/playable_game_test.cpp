// The game as a player meets it, played headless through the real executable from the scene
// files: the menu's level button, the selection screen, a whole game to its end screen and back
// to the menu; the settings panel's values kept across a restart.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/settings/settings_store.h"
#include "packages/rewards/rewards.h"
#include "tests/app/run_korvel.h"

using namespace korvel::testing;

namespace {

// Mouse points of a timeline count from the bottom of the 720-pixel-high screen.
std::string Click(int frame, int x, int yFromTop) {
    const std::string at = "[" + std::to_string(x) + ", " + std::to_string(720 - yFromTop) + "]";
    return R"({"frame": )" + std::to_string(frame) + R"(, "mouse": )" + at +
           R"(, "button": 0, "down": true}, )" + R"({"frame": )" + std::to_string(frame + 1) +
           R"(, "mouse": )" + at + R"(, "button": 0, "down": false})";
}

std::string WriteTimeline(const std::string& folder, const std::string& events) {
    const std::string file = folder + "/input.json";
    std::ofstream(file) << R"({"events": [)" << events << "]}";
    return file;
}

int Stored(const std::string& data, const char* key) {
    korvel::SettingsStore::SetFolder(data);
    const int v = korvel::SettingsStore::GetInt(key, -1);
    korvel::SettingsStore::SetFolder({});
    return v;
}

TEST(PlayableGame, FromTheMenuACollectGameIsPlayedToItsEndAndTheMenuComesBack) {
    const TempFolder folder;
    const std::string data = folder.path().string();
    // The menu's first level button ("Collect", 60..290 x 160..212), then Start, the throttle
    // held for the whole game (120 s on the clock after the countdown), and "Menu" at the end.
    const std::string input =
        WriteTimeline(data, Click(10, 170, 186) + R"(, {"frame": 40, "tap": "UI/Select/Start"},)"
                                                  R"( {"frame": 50, "key": "w", "down": true},)"
                                                  R"( {"frame": 2650, "tap": "UI/End/Menu"})");
    KorvelRun run = RunKorvelExe(
        {"--headless", "--scene", "menu", "--input", input, "--dt", "0.05", "--frames", "2700"},
        data);
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
    EXPECT_EQ(run.dump["scene"], "menu");
    const int passengers = Stored(data, "BestScoreCollectedItem");
    EXPECT_GE(passengers, 1) << run.errorOutput;
    // 500 coins a passenger; the other modes' records are untouched.
    EXPECT_EQ(Stored(data, korvel::Rewards::kCurrencyKey.data()), passengers * 500);
    EXPECT_EQ(Stored(data, "BestScoreLimitedFuel"), -1);
    EXPECT_EQ(Stored(data, "BestScore"), -1);
}

// The fuel mode runs dry driving up the avenue (its jerrycans on the way), the checkpoint mode is
// finished by passing its gates, which stand up the same avenue, in order.
TEST(PlayableGame, TheFuelAndCheckpointModesArePlayedFromTheMenuToTheirEnd) {
    struct Case {
        int buttonY;  // the level button's middle, from the top
        const char* record;
        int frames;
        const char* endLine;
    } cases[] = {{250, "BestScoreLimitedFuel", 5000, "SCORE: "},
                 {314, "BestScoreCheckpoints", 1500, "Your time: "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        const TempFolder folder;
        const std::string data = folder.path().string();
        const std::string input = WriteTimeline(
            data, Click(10, 170, c.buttonY) + R"(, {"frame": 40, "tap": "UI/Select/Start"},)"
                                              R"( {"frame": 50, "key": "w", "down": true})");
        KorvelRun run = RunKorvelExe({"--headless", "--scene", "menu", "--input", input, "--dt",
                                      "0.05", "--frames", std::to_string(c.frames)},
                                     data);
        ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
        const nlohmann::json game = DumpedFieldsOf(run.dump, "Game", "KorvelGame");
        EXPECT_EQ(game["isStart"], false);
        const std::string line =
            DumpedFieldsOf(run.dump, "UI/End/Score", "TextLabel").value("text", "");
        EXPECT_EQ(line.rfind(c.endLine, 0), 0u) << line;
        EXPECT_GT(Stored(data, c.record), 0);
    }
}

TEST(PlayableGame, SettingsChangedInTheMenuAreKeptForTheNextStart) {
    const TempFolder folder;
    const std::string data = folder.path().string();
    // "Settings" in the bottom row, then the master volume's "-" twice.
    const std::string input = WriteTimeline(
        data, Click(5, 100, 658) + ", " + Click(8, 1042, 134) + ", " + Click(11, 1042, 134));
    KorvelRun first =
        RunKorvelExe({"--headless", "--scene", "menu", "--input", input, "--frames", "15"}, data);
    ASSERT_EQ(first.exitStatus, 0) << first.errorOutput;
    EXPECT_EQ(Stored(data, "Options.MasterVolume"), 80);
    KorvelRun second = RunKorvelExe({"--headless", "--scene", "menu", "--frames", "3"}, data);
    ASSERT_EQ(second.exitStatus, 0) << second.errorOutput;
    EXPECT_EQ(Stored(data, "Options.MasterVolume"), 80);  // read back, not reset to the default
}

// With the steering wheel chosen under Settings, the collect scene shows the wheel in place of
// the arrows, and dragging it a quarter turn clockwise steers the car to the right: with the
// mouse (the throttle on W), or on a touch screen with one finger on the gas pedal and another
// on the wheel.
TEST(PlayableGame, TheSteeringWheelChosenInSettingsSteersTheCarWhenDragged) {
    // The wheel: 230 px across, 28 px from the left and 24 px from the bottom; grabbed at the top
    // of its rim and dragged round to its right. The gas pedal: bottom right.
    const struct {
        const char* how;
        const char* events;
    } cases[] = {
        {"mouse", R"({"frame": 85, "key": "w", "down": true},
            {"frame": 100, "mouse": [143, 239], "button": 0, "down": true},
            {"frame": 102, "mouse": [190, 225]}, {"frame": 104, "mouse": [220, 190]},
            {"frame": 106, "mouse": [228, 139]})"},
        {"two fingers", R"({"frame": 85, "touch": 0, "at": [1196, 100], "down": true},
            {"frame": 100, "touch": 1, "at": [143, 239], "down": true},
            {"frame": 102, "touch": 1, "at": [190, 225]}, {"frame": 104, "touch": 1, "at": [220, 190]},
            {"frame": 106, "touch": 1, "at": [228, 139]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const TempFolder folder;
        const std::string data = folder.path().string();
        korvel::SettingsStore::SetFolder(data);
        korvel::SettingsStore::SetInt("Options.Controls", 2);
        korvel::SettingsStore::SetFolder({});
        const std::string input = WriteTimeline(
            data, std::string(R"({"frame": 20, "tap": "UI/Select/Start"}, )") + c.events);
        KorvelRun run = RunKorvelExe({"--headless", "--scene", "collect", "--input", input, "--dt",
                                      "0.05", "--frames", "130"},
                                     data);
        ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
        const nlohmann::json* wheelSet = DumpedObjectAt(run.dump, "UI/Game/Controls/Wheel");
        const nlohmann::json* arrows = DumpedObjectAt(run.dump, "UI/Game/Controls/Buttons");
        ASSERT_TRUE(wheelSet && arrows);
        EXPECT_EQ((*wheelSet)["activeInHierarchy"], true);
        EXPECT_EQ((*arrows)["active"], false);
        const nlohmann::json wheel =
            DumpedFieldsOf(run.dump, "UI/Game/Controls/Wheel/Rim", "SteeringWheel");
        EXPECT_EQ(wheel["dragging"], true);
        EXPECT_NEAR(wheel["angle"].get<double>(), 90, 1);
        const nlohmann::json car = DumpedFieldsOf(run.dump, "Cars/Car0", "VehicleController");
        EXPECT_NEAR(car["steer"].get<double>(), 90.0 / 135, 0.01);
        EXPECT_GT(car["throttle"].get<double>(), 0.9);
        const nlohmann::json* carObject = DumpedObjectAt(run.dump, "Cars/Car0");
        ASSERT_TRUE(carObject);
        const double heading = (*carObject)["rotation"][1].get<double>();  // 0: up the avenue
        EXPECT_GT(heading, 10);
        EXPECT_LT(heading, 180);  // turned right, clockwise seen from above
    }
}

}  // namespace
