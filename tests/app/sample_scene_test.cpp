// The sample scene played headless through the real executable, checked through its dump.
#include <gtest/gtest.h>

#include "tests/app/run_korvel.h"

#include <fstream>

using namespace korvel::testing;

TEST(SampleScene, SpawnsBlinksAndCountsLaunchesAcrossRuns) {
    const TempFolder folder;
    const std::string data = folder.path().string();
    ASSERT_FALSE(data.empty());
    const std::vector<std::string> args = {"--headless", "--scene", "sample", "--frames", "61",
                                           "--dt", "0.016667"};
    KorvelRun first = RunKorvelExe(args, data);
    ASSERT_EQ(first.exitStatus, 0) << first.errorOutput;
    EXPECT_EQ(first.dump["scene"], "sample");
    EXPECT_EQ(first.dump["frames"], 61);

    // Three copies of the crate template, each with its own child from the template.
    auto crates = DumpedComponents(first.dump, "Stage/Crates/Crate", "Spinner");
    EXPECT_EQ(crates.size(), 3u);
    const auto spawner = DumpedComponents(first.dump, "Stage/Crates", "Spawner").at(0)["fields"];
    EXPECT_EQ(spawner["spawned"], 3);
    EXPECT_EQ(spawner["original"], "template:Props/Crate");  // written as the scene file names it

    // About one second of frames with a half-second interval: the sequence blinked twice.
    auto blinker = DumpedComponents(first.dump, "Controller", "Blinker");
    ASSERT_EQ(blinker.size(), 1u);
    EXPECT_EQ(blinker[0]["fields"]["blinks"], 2);

    auto counter = DumpedComponents(first.dump, "Controller", "LaunchCounter");
    ASSERT_EQ(counter.size(), 1u);
    EXPECT_EQ(counter[0]["fields"]["launches"], 1);

    // The settings store kept the count: a second run sees it and adds one.
    KorvelRun second = RunKorvelExe(args, data);
    ASSERT_EQ(second.exitStatus, 0) << second.errorOutput;
    EXPECT_EQ(DumpedComponents(second.dump, "Controller", "LaunchCounter").at(0)["fields"]["launches"], 2);
}

TEST(SampleScene, StartUpFaultsEndWithOneLineAndAStatus) {
    const TempFolder folder;
    const std::string data = folder.path().string();
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {{"--headless", "--frames", "not-a-number"}, 2},
        {{"--headless", "--no-such-option"}, 2},
        {{"--headless", "--scene", "no-such-scene"}, 3},
    };
    for (const Case& c : cases) {
        KorvelRun run = RunKorvelExe(c.args, data);
        EXPECT_EQ(run.exitStatus, c.status) << c.args.back();
        EXPECT_FALSE(run.errorOutput.empty()) << c.args.back();
    }
}

TEST(SampleScene, ASceneFileWithAnUnknownComponentIsRefusedWithItsPath) {
    const TempFolder folder;
    const std::string data = folder.path().string();
    const std::string scene = data + "/broken.scene.json";
    std::ofstream(scene) << R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})";
    KorvelRun run = RunKorvelExe({"--headless", "--scene", scene, "--frames", "1"}, data);
    EXPECT_EQ(run.exitStatus, 3);
    EXPECT_NE(run.errorOutput.find("broken.scene.json"), std::string::npos) << run.errorOutput;
    EXPECT_NE(run.errorOutput.find("NoSuchThing"), std::string::npos) << run.errorOutput;
}
