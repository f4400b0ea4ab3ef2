// The subway station "demo", played headless through the executable: a scripted walk from the
// ticket hall through a gate onto the platform and into the arrived train; staying aboard
// makes the station reload, staying on the platform lets the train go and come back.
#include <gtest/gtest.h>

#include "tests/app/run_korvel.h"

using namespace korvel::testing;

namespace {

const nlohmann::json* Object(const nlohmann::json& dump, const std::string& path) {
    for (const auto& object : dump["objects"])
        if (object.value("path", "") == path) return &object;
    return nullptr;
}

nlohmann::json Fields(const nlohmann::json& dump, const std::string& path,
                      const std::string& type) {
    auto found = DumpedComponents(dump, path, type);
    return found.empty() ? nlohmann::json() : found.front()["fields"];
}

// Plays the station for `frames` frames, with a timeline of tests/data/station when one is named.
KorvelRun Play(int frames, const std::string& timeline, const TempFolder& folder) {
    std::vector<std::string> args = {"--headless", "--scene", "demo", "--frames",
                                     std::to_string(frames)};
    if (!timeline.empty()) {
        args.push_back("--input");
        args.push_back(std::string(KORVEL_TEST_DATA_DIR) + "/station/" + timeline + ".json");
    }
    return RunKorvelExe(args, folder.path().string());
}

// The train has stopped at about 61 s (30 s countdown, 20 s announcement, 11.5 s arrival); the
// walk starts at 59 s and ends inside the second car at about 63.6 s.
TEST(StationScene, TheScriptedWalkEndsAboardTheStoppedTrain) {
    const TempFolder folder;
    KorvelRun run = Play(3900, "ride_the_train", folder);
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
    const nlohmann::json* rider = Object(run.dump, "Train/Player");
    ASSERT_NE(rider, nullptr) << "the player is not riding in the train";
    const auto train = Fields(run.dump, "Train", "Train1");
    EXPECT_TRUE(train["trainStopped"]);
    EXPECT_TRUE(train["playerInside"]);
    EXPECT_EQ(Fields(run.dump, "Countdown/Text", "UiText")["text"], "Leaving station");
    EXPECT_TRUE(Fields(run.dump, "Train/Player", "FirstPersonWalker")["grounded"]);
    EXPECT_EQ(run.errorOutput.find("error"), std::string::npos) << run.errorOutput;
}

// Departure about 19.8 s after the stop (81 s), the reload 24 s later (about 105 s, frame 6300).
TEST(StationScene, StayingAboardReloadsTheStation) {
    const TempFolder folder;
    KorvelRun run = Play(6600, "ride_the_train", folder);
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
    EXPECT_EQ(run.dump["scene"], "demo");
    const auto built = Fields(run.dump, "Station", "StationHallBuilder")["builtAtFrame"].get<int>();
    EXPECT_NEAR(built, 6300, 30);
    ASSERT_NE(Object(run.dump, "Player"), nullptr);  // a fresh player at the start
    EXPECT_EQ(Object(run.dump, "Train/Player"), nullptr);
    const auto& start = (*Object(run.dump, "Player"))["position"];
    EXPECT_NEAR(start[2].get<double>(), 25, 0.5);
    EXPECT_TRUE(Fields(run.dump, "Timer", "Timer")["starting"]);
    EXPECT_NEAR((*Object(run.dump, "Train"))["position"][2].get<double>(), -150, 1e-3);
}

// Nobody aboard: the train leaves at about 81 s, is hidden and put back at about 115 s, and the
// station is never reloaded.
TEST(StationScene, StayingOnThePlatformLetsTheTrainGoAndReset) {
    const TempFolder folder;
    KorvelRun run = Play(7000, "", folder);
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
    EXPECT_EQ(Fields(run.dump, "Station", "StationHallBuilder")["builtAtFrame"], 0);
    EXPECT_NEAR((*Object(run.dump, "Train"))["position"][2].get<double>(), -150, 1e-3);
    EXPECT_FALSE(Fields(run.dump, "Train", "Train1")["playerInside"]);
    // The next train was announced at about 111 s and shows itself at about 131 s.
    EXPECT_EQ(Fields(run.dump, "Countdown/Text", "UiText")["text"], "Train arriving shortly");
    const auto body = DumpedComponents(run.dump, "Train/Body", "MeshRenderer");
    ASSERT_EQ(body.size(), 1u);
    EXPECT_FALSE(body[0]["enabled"]);  // hidden again until the next launch
}

// Turning round in the ticket hall with the right stick, stepping over to the vending machine
// and pressing E twice: two cans under the machine, and the service door (more than 3 m away)
// stays shut.
// Escape pauses the station (time stands still, the cursor is let go) and "Menu" on the pause
// panel goes back to the menu.
TEST(StationScene, EscapePausesAndMenuGoesBackToTheMenu) {
    const TempFolder folder;
    KorvelRun paused = Play(68, "pause_to_menu", folder);
    ASSERT_EQ(paused.exitStatus, 0) << paused.errorOutput;
    EXPECT_TRUE(Fields(paused.dump, "Pause", "PauseMenu")["paused"]);
    KorvelRun left = Play(90, "pause_to_menu", folder);
    ASSERT_EQ(left.exitStatus, 0) << left.errorOutput;
    EXPECT_EQ(left.dump["scene"], "menu");
}

TEST(StationScene, TwoPressesAtTheVendingMachineGiveTwoCans) {
    const TempFolder folder;
    KorvelRun run = Play(240, "buy_a_soda", folder);
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
    EXPECT_TRUE(Fields(run.dump, "Vending machine", "VendingMachine")["inZone"]);
    int cans = 0;
    for (const auto& object : run.dump["objects"])
        if (object.value("path", "") == "Vending machine/Soda can") ++cans;
    EXPECT_EQ(cans, 2);
    EXPECT_FALSE(Fields(run.dump, "Service door", "ServiceDoor")["doorStatus"]);
    EXPECT_FALSE(Fields(run.dump, "Service door", "ServiceDoor")["playerInRange"]);
}

}  // namespace
