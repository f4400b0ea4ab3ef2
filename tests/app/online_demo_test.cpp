// The online menu played headless through the real executable: the level button loads the
// pick-up mode in the background behind the surviving loading overlay; the leaderboard button
// signs in on the first tap and shows the stored board on the next; the post button sends the
// stored record, and the screen's close button closes it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/settings/settings_store.h"
#include "tests/app/run_korvel.h"

using namespace korvel::testing;
using nlohmann::json;

namespace {

KorvelRun Play(const std::string& data, const std::string& events, int frames) {
    const std::string input = data + "/input.json";
    std::ofstream(input) << R"({"events": [)" << events << "]}";
    return RunKorvelExe({"--headless", "--scene", "online_demo", "--input", input, "--frames",
                         std::to_string(frames)},
                        data);
}

TEST(OnlineDemo, TheLevelButtonLoadsTheNextSceneBehindTheLoadingOverlay) {
    const TempFolder folder;
    const std::string data = folder.path().string();
    const std::string tap = R"({"frame": 5, "tap": "Menu/Play"})";

    // Stopped in the frame of the tap, while the engine loads: the menu is still there, the
    // overlay over it.
    KorvelRun loading = Play(data, tap, 6);
    ASSERT_EQ(loading.exitStatus, 0) << loading.errorOutput;
    EXPECT_EQ(loading.dump["scene"], "online_demo");
    EXPECT_EQ(DumpedFieldsOf(loading.dump, "Loading", "LoadingScreen")["isShown"], true);
    ASSERT_NE(DumpedObjectAt(loading.dump, "Loading/Overlay"), nullptr);
    EXPECT_EQ((*DumpedObjectAt(loading.dump, "Loading/Overlay"))["active"], true);
    EXPECT_EQ(DumpedFieldsOf(loading.dump, "Loading/Overlay/Label", "TextLabel")["text"],
              "Loading");

    // Run on: the pick-up mode is loaded, the overlay survived it and is hidden again.
    KorvelRun loaded = Play(data, tap, 40);
    ASSERT_EQ(loaded.exitStatus, 0) << loaded.errorOutput;
    EXPECT_EQ(loaded.dump["scene"], "drive_items");
    EXPECT_EQ(DumpedObjectAt(loaded.dump, "Menu"), nullptr);
    EXPECT_NE(DumpedObjectAt(loaded.dump, "Game"), nullptr);
    EXPECT_EQ(DumpedFieldsOf(loaded.dump, "Loading", "LoadingScreen")["isShown"], false);
    EXPECT_EQ((*DumpedObjectAt(loaded.dump, "Loading/Overlay"))["active"], false);
    EXPECT_NE(DumpedObjectAt(loaded.dump, "Online"), nullptr) << "PGS survives the load";
    EXPECT_EQ(loaded.errorOutput.find("error"), std::string::npos) << loaded.errorOutput;
}

TEST(OnlineDemo, TheLeaderboardButtonSignsInFirstAndShowsTheStoredBoardOnTheNextTap) {
    const TempFolder folder;
    const std::string data = folder.path().string();
    std::ofstream(data + "/games_services.json")
        << R"({"leaderboards": {"korvel_best_scores": {"Mira": 60, "Alex": 44}}, "achievements": {}})";
    korvel::SettingsStore::SetFolder(data);
    korvel::SettingsStore::SetInt("BestScore", 52);
    korvel::SettingsStore::SetFolder({});

    const std::string first = R"({"frame": 5, "tap": "Menu/Leaderboard"})";
    KorvelRun once = Play(data, first, 50);
    ASSERT_EQ(once.exitStatus, 0) << once.errorOutput;
    json screen = DumpedFieldsOf(once.dump, "GamesServices", "GamesServicesScreen");
    EXPECT_EQ(screen["signedIn"], true);
    EXPECT_EQ(screen["shown"], "None") << "the first tap only signs in";

    const std::string twice = first + R"(, {"frame": 60, "tap": "Menu/Leaderboard/Label"})";
    KorvelRun shown = Play(data, twice, 70);
    EXPECT_EQ(DumpedFieldsOf(shown.dump, "GamesServices", "GamesServicesScreen")["shown"],
              "Leaderboard");

    // Post the stored record, open the board, close it with its button (a click at its centre;
    // mouse positions count from the bottom left of the 1280 x 720 screen).
    const std::string posted = first + R"(, {"frame": 60, "tap": "Menu/PostRecord"},
        {"frame": 61, "tap": "Menu/Leaderboard"},
        {"frame": 70, "mouse": [906, 654], "button": 0, "down": true},
        {"frame": 71, "mouse": [906, 654], "button": 0, "down": false})";
    KorvelRun closed = Play(data, posted, 80);
    EXPECT_EQ(DumpedFieldsOf(closed.dump, "GamesServices", "GamesServicesScreen")["shown"], "None");
    std::ifstream stored(data + "/games_services.json");
    json board = json::parse(stored)["leaderboards"]["korvel_best_scores"];
    EXPECT_EQ(board["Alex"], 52);
    EXPECT_EQ(board["Mira"], 60);
}

TEST(OnlineDemo, AGameFinishedAfterSigningInUnlocksItsAchievementsForThePlayer) {
    const TempFolder folder;
    const std::string data = folder.path().string();
    // Sign in from the menu, load the pick-up mode, start and hold the throttle to the end.
    KorvelRun game = Play(data, R"({"frame": 5, "tap": "Menu/Leaderboard"},
        {"frame": 50, "tap": "Menu/Play"}, {"frame": 60, "tap": "UI/Select/Start"},
        {"frame": 61, "key": "w", "down": true})",
                          1300);
    ASSERT_EQ(game.exitStatus, 0) << game.errorOutput;
    EXPECT_EQ(game.dump["scene"], "drive_items");
    EXPECT_EQ(DumpedFieldsOf(game.dump, "Game", "KorvelGame")["isStart"], false)
        << "the game is over";
    std::ifstream stored(data + "/games_services.json");
    ASSERT_TRUE(stored);
    json unlocked = json::parse(stored)["achievements"]["Alex"];
    EXPECT_EQ(unlocked, json::array({"first_game"})) << "three passengers are short of ten";
}

}  // namespace
