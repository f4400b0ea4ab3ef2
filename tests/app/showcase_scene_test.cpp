// The showcase scene that `make run` opens, played headless: scripted mouse clicks press its
// immediate-mode buttons, and the shuttle's animation runs.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/run_korvel.h"

using namespace korvel::testing;

namespace {

const nlohmann::json* DumpedObject(const nlohmann::json& dump, const std::string& path) {
    for (const auto& object : dump["objects"])
        if (object.value("path", "") == path) return &object;
    return nullptr;
}

}  // namespace

TEST(ShowcaseScene, ClicksPressTheButtonsAndTheShuttleRuns) {
    const TempFolder folder;
    const std::string data = folder.path().string();
    ASSERT_FALSE(data.empty());
    // Mouse points have their origin at the bottom left of the 1280 x 720 headless screen; the
    // buttons stand 160 to 196 pixels from the top.
    std::ofstream(data + "/clicks.json") << R"({"events": [
        {"frame": 5, "mouse": [100, 542], "button": 0, "down": true},
        {"frame": 6, "mouse": [100, 542], "button": 0, "down": false},
        {"frame": 10, "mouse": [280, 542], "button": 0, "down": true},
        {"frame": 11, "mouse": [280, 542], "button": 0, "down": false},
        {"frame": 40, "mouse": [640, 100], "button": 0, "down": true},
        {"frame": 41, "mouse": [640, 100], "button": 0, "down": false}]})";
    KorvelRun run = RunKorvelExe(
        {"--headless", "--scene", "showcase", "--frames", "120", "--input", data + "/clicks.json"},
        data);
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
    auto controls = DumpedComponents(run.dump, "Controls", "ShowcaseControls");
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(controls[0]["fields"]["soundClicks"], 1);
    EXPECT_EQ(controls[0]["fields"]["runClicks"], 1);  // the click beside the buttons pressed none

    const nlohmann::json* shuttle = DumpedObject(run.dump, "Shuttle");
    ASSERT_NE(shuttle, nullptr);
    // Its clip runs from x = -6 to x = 6 in 3 s; about 1.8 s after the click it is past the
    // middle, where it stood before the animation started.
    const double x = (*shuttle)["position"][0].get<double>();
    EXPECT_GT(x, 0.5);
    EXPECT_LT(x, 6.0);
}
