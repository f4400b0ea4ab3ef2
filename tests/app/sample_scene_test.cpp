// The sample scene played headless through the real executable, checked through its dump.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "tests/app/run_korvel.h"

using namespace korvel::testing;

TEST(SampleScene, SpawnsBlinksAndCountsLaunchesAcrossRuns) {
    const TempFolder folder;
    const std::string data = folder.path().string();
    ASSERT_FALSE(data.empty());
    const std::vector<std::string> args = {"--headless", "--scene", "sample",  "--frames",
                                           "61",         "--dt",    "0.016667"};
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
    EXPECT_EQ(
        DumpedComponents(second.dump, "Controller", "LaunchCounter").at(0)["fields"]["launches"],
        2);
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
    std::ofstream(scene)
        << R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})";
    KorvelRun run = RunKorvelExe({"--headless", "--scene", scene, "--frames", "1"}, data);
    EXPECT_EQ(run.exitStatus, 3);
    EXPECT_NE(run.errorOutput.find("broken.scene.json"), std::string::npos) << run.errorOutput;
    EXPECT_NE(run.errorOutput.find("NoSuchThing"), std::string::npos) << run.errorOutput;
}

// A spawner told to copy its own object reports it once and the game goes on.
TEST(SampleScene, ASpawnerCopyingItsOwnObjectIsReportedAndTheRunGoesOn) {
    const TempFolder folder;
    const std::string data = folder.path().string();
    const std::string scene = data + "/self.scene.json";
    std::ofstream(scene)
        << R"({"objects": [{"name": "Row", "children": [{"name": "Spawner", "components": [
        {"type": "Spawner", "fields": {"original": "Row", "count": 3}}]}]}]})";
    KorvelRun run = RunKorvelExe(
        {"--headless", "--scene", scene, "--frames", "3", "--log", data + "/log.txt"}, data);
    EXPECT_EQ(run.exitStatus, 0) << run.errorOutput;
    std::ifstream log(data + "/log.txt");
    std::string line, faults;
    int errors = 0;
    while (std::getline(log, line))
        if (line.rfind("error", 0) == 0 || line.rfind("Error", 0) == 0) {
            ++errors;
            faults += line + "\n";
        }
    EXPECT_EQ(errors, 1) << faults;
    EXPECT_NE(faults.find("into itself"), std::string::npos) << faults;
    EXPECT_EQ(DumpedComponents(run.dump, "Row/Spawner", "Spawner").size(), 1u);
}

// Every refused option or scene says what is wrong in one line a person reads.
TEST(SampleScene, BadOptionsAndScenesAreRefusedInWordsAPersonReads) {
    const TempFolder folder;
    const std::string data = folder.path().string();
    const std::string fifo = data + "/pipe.scene.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* expected;
    };
    const Case cases[] = {
        {{"--headless", "--dt", "nan"},
         2,
         "--dt needs a frame time in seconds from 0.0001 to 1, not \"nan\""},
        {{"--headless", "--dt", "0"}, 2, "--dt needs a frame time"},
        {{"--headless", "--dt", "1e300"}, 2, "--dt needs a frame time"},
        {{"--headless", "--frames", "-1"}, 2, "--frames needs a whole number of frames from 0 to"},
        {{"--headless", "--frames", "abc"}, 2, "not \"abc\""},
        {{"--headless", "--frames", "9223372036854775808"}, 2, "--frames needs a whole number"},
        {{"--headless", "--seed", "-1"},
         2,
         "--seed needs a whole number from 0 to 18446744073709551615"},
        {{"--headless", "--scene", data}, 3, "is a folder, not a scene file"},
        {{"--headless", "--scene", "/dev/zero"}, 3, "is not a regular file"},
        {{"--headless", "--scene", fifo}, 3, "is not a regular file"},
        {{"--headless", "--input", "/dev/zero"}, 2, "/dev/zero: is not a regular file"},
    };
    for (const Case& c : cases) {
        KorvelRun run = RunKorvelExe(c.args, data);
        EXPECT_EQ(run.exitStatus, c.status) << c.args.back() << ": " << run.errorOutput;
        EXPECT_NE(run.errorOutput.find(c.expected), std::string::npos) << run.errorOutput;
        EXPECT_EQ(std::count(run.errorOutput.begin(), run.errorOutput.end(), '\n'), 1)
            << run.errorOutput;
    }
}

// A timeline with an event far in the future and no --frames: the run is bounded by the
// timeline's limit, so the refusal comes at once instead of a run without end.
TEST(SampleScene, ATimelineFrameBeyondTheLimitIsRefused) {
    const TempFolder folder;
    const std::string data = folder.path().string();
    std::ofstream(data + "/far.json")
        << R"({"events": [{"frame": 9223372036854775807, "quit": true}]})";
    KorvelRun run = RunKorvelExe({"--headless", "--input", data + "/far.json"}, data);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.errorOutput.find("far.json: /events/0: needs a \"frame\" from 0 to"),
              std::string::npos)
        << run.errorOutput;
}

// Counts, sizes and spacings from a file have a stated range: a file asking for a billion
// copies or a grid without end is refused with the range, before anything is built.
TEST(SampleScene, CountsAndSizesBeyondTheirRangeAreRefusedWithTheRange) {
    const TempFolder folder;
    const std::string data = folder.path().string();
    struct Case {
        const char* fields;
        const char* type;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"original": null, "count": 1000000000})", "Spawner",
         "fields/count: expected a number from 0 to 1000, not 1000000000"},
        {R"({"nodesPerSide": -2147483648})", "GridCityDemo",
         "fields/nodesPerSide: expected a number from 0 to 16, not -2147483648"},
        {R"({"nodesPerSide": 1000000})", "GridCityDemo",
         "fields/nodesPerSide: expected a number from 0 to 16"},
        {R"({"spacing": 1000000})", "GridCityDemo",
         "fields/spacing: expected a number from 1 to 5000, not 1000000"},
        {R"({"resolution": 100000})", "TerrainCollider",
         "fields/resolution: expected a number from 2 to 1025"},
    };
    for (const Case& c : cases) {
        const std::string scene = data + "/big.scene.json";
        std::ofstream(scene) << R"({"objects": [{"name": "A", "components": [{"type": ")" << c.type
                             << R"(", "fields": )" << c.fields << "}]}]}";
        KorvelRun run = RunKorvelExe({"--headless", "--scene", scene, "--frames", "1"}, data);
        EXPECT_EQ(run.exitStatus, 3) << run.errorOutput;
        EXPECT_NE(run.errorOutput.find(c.expected), std::string::npos) << run.errorOutput;
    }
}
