// The driving game's test-track scenes played headless through the real executable: the
// player taps start and holds the throttle; each mode runs to its end screen, and the record
// and the reward are in the settings store of the run afterwards.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/settings/settings_store.h"
#include "packages/rewards/rewards.h"
#include "tests/app/run_korvel.h"

using namespace korvel::testing;
using nlohmann::json;

namespace {

// Taps the start button of the selection screen, then (when `drive`) holds the throttle.
std::string WriteInput(const std::string& folder, bool drive) {
    const std::string file = folder + "/input.json";
    std::ofstream(file) << R"({"events": [{"frame": 5, "tap": "UI/Select/Start"})"
                        << (drive ? R"(, {"frame": 6, "key": "w", "down": true})" : "") << "]}";
    return file;
}

KorvelRun Play(const std::string& scene, const std::string& data, bool drive, int frames = 1200) {
    return RunKorvelExe({"--headless", "--scene", scene, "--input", WriteInput(data, drive),
                         "--frames", std::to_string(frames)},
                        data);
}

json Fields(const json& dump, const std::string& path, const std::string& type) {
    auto found = DumpedComponents(dump, path, type);
    return found.empty() ? json::object() : found[0]["fields"];
}

std::string Text(const json& dump, const std::string& path) {
    return Fields(dump, path, "TextLabel").value("text", "<no label>");
}

bool Active(const json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o.value("path", "") == path) return o.value("active", false);
    return false;
}

// The error lines of a run's standard error: the log's console lines at error level ("error: "
// at the start of a line: a broken scene reference reported by the dispatcher, a refused file).
std::vector<std::string> ErrorLines(const std::string& output) {
    std::vector<std::string> found;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("error: ", 0) == 0) found.push_back(line);
    return found;
}

// The settings store of a finished run.
struct StoredValues {
    int record = -1;
    int currency = -1;
};
StoredValues ReadStore(const std::string& data, const std::string& recordKey) {
    korvel::SettingsStore::SetFolder(data);
    StoredValues v{korvel::SettingsStore::GetInt(recordKey, -1),
                   korvel::SettingsStore::GetInt(korvel::Rewards::kCurrencyKey, -1)};
    korvel::SettingsStore::SetFolder({});
    return v;
}

TEST(DrivingGame, ACollectedItemGameSavesTheRecordAndShowsItOnTheEndScreen) {
    const TempFolder folder;
    const std::string data = folder.path().string();
    ASSERT_FALSE(data.empty());

    KorvelRun game = Play("drive_items", data, true);
    ASSERT_EQ(game.exitStatus, 0) << game.errorOutput;
    EXPECT_TRUE(ErrorLines(game.errorOutput).empty()) << game.errorOutput;
    const json controller = Fields(game.dump, "Game", "KorvelGame");
    EXPECT_EQ(controller["isStart"], false);
    EXPECT_EQ(controller["countPickUpItems"], 3);  // every passenger on the road
    EXPECT_EQ(Text(game.dump, "UI/Game/Timer"), "00:00");
    EXPECT_TRUE(Active(game.dump, "UI/End"));
    EXPECT_FALSE(Active(game.dump, "UI/Game"));
    EXPECT_EQ(Text(game.dump, "UI/End/Score"), "SCORE: 3");
    EXPECT_EQ(Text(game.dump, "UI/End/Current"), "3");
    StoredValues stored = ReadStore(data, "BestScoreCollectedItem");
    EXPECT_EQ(stored.record, 3);
    EXPECT_EQ(stored.currency, 1500);

    // The next launch shows the record on the selection screen.
    KorvelRun next = RunKorvelExe({"--headless", "--scene", "drive_items", "--frames", "2"}, data);
    ASSERT_EQ(next.exitStatus, 0) << next.errorOutput;
    EXPECT_EQ(Text(next.dump, "UI/Select/Best/Value"), "3");
    EXPECT_TRUE(Active(next.dump, "UI/Select"));

    // A game without driving collects nothing: the record stays, the reward adds nothing.
    KorvelRun idle = Play("drive_items", data, false);
    ASSERT_EQ(idle.exitStatus, 0) << idle.errorOutput;
    EXPECT_EQ(Text(idle.dump, "UI/End/Score"), "SCORE: 0");
    stored = ReadStore(data, "BestScoreCollectedItem");
    EXPECT_EQ(stored.record, 3);
    EXPECT_EQ(stored.currency, 1500);
}

// The runs have a fixed frame time and scripted input, so each mode's result is known: the
// checkpoint track ends at its last gate after 4 s (reward: 100 for each gate passed); the fuel
// track after about 92 m (the last metre differs between optimised and sanitizer builds), and
// its record, reward and end-screen line must all be the whole metres the game counted.
TEST(DrivingGame, TheFuelAndCheckpointTracksArePlayedToTheirEnd) {
    struct Case {
        const char* scene;
        const char* endLine;
        int record;
        int reward;
        const char* recordKey;
    };
    for (const Case& c :
         {Case{"drive_fuel", nullptr, 0, 0, "BestScoreLimitedFuel"},
          Case{"drive_checkpoints", "Your time: 00:04", 4, 200, "BestScoreCheckpoints"}}) {
        SCOPED_TRACE(c.scene);
        const TempFolder folder;
        const std::string data = folder.path().string();
        KorvelRun run = Play(c.scene, data, true);
        ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
        EXPECT_TRUE(ErrorLines(run.errorOutput).empty()) << run.errorOutput;
        const json game = Fields(run.dump, "Game", "KorvelGame");
        EXPECT_EQ(game["isStart"], false);
        EXPECT_TRUE(Active(run.dump, "UI/End"));
        const StoredValues stored = ReadStore(data, c.recordKey);
        if (std::string(c.scene) == "drive_fuel") {
            const int metres = static_cast<int>(game["currentDistance"].get<float>());
            EXPECT_GE(metres, 90);
            EXPECT_LE(metres, 95);
            EXPECT_EQ(Text(run.dump, "UI/End/Score"), "SCORE: " + std::to_string(metres));
            EXPECT_EQ(stored.record, metres);
            EXPECT_EQ(stored.currency, metres);
            // Every tank used: the spare and the last one ran dry.
            EXPECT_EQ(game["countFuel"], 0);
            EXPECT_LT(game["fuelValue"].get<float>(), 0);
        } else {
            EXPECT_EQ(Text(run.dump, "UI/End/Score"), c.endLine);
            EXPECT_EQ(stored.record, c.record);
            EXPECT_EQ(stored.currency, c.reward);
            // Ended at the last gate, which stays shown; the others were passed in order.
            EXPECT_EQ(game["nextCheckpointIndex"], 2);
            EXPECT_TRUE(Active(run.dump, "World/Gates/Gate2"));
            EXPECT_FALSE(Active(run.dump, "World/Gates/Gate0"));
            EXPECT_FALSE(Active(run.dump, "World/Gates/Gate1"));
        }
    }
}

}  // namespace
