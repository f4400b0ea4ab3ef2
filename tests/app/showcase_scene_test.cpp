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

// Plays the showcase headless for `frames` with the timeline `events` (the inside of its list).
KorvelRun PlayShowcase(const TempFolder& folder, const std::string& events, int frames) {
    const std::string data = folder.path().string();
    std::ofstream(data + "/clicks.json") << R"({"events": [)" << events << "]}";
    return RunKorvelExe({"--headless", "--scene", "showcase", "--frames", std::to_string(frames),
                         "--input", data + "/clicks.json"},
                        data);
}

}  // namespace

TEST(ShowcaseScene, ClicksPressTheButtonsAndTheShuttleRuns) {
    const TempFolder folder;
    // Mouse points have their origin at the bottom left of the 1280 x 720 headless screen; the
    // buttons stand 160 to 196 pixels from the top.
    KorvelRun run = PlayShowcase(folder, R"(
        {"frame": 5, "mouse": [100, 542], "button": 0, "down": true},
        {"frame": 6, "mouse": [100, 542], "button": 0, "down": false},
        {"frame": 10, "mouse": [280, 542], "button": 0, "down": true},
        {"frame": 11, "mouse": [280, 542], "button": 0, "down": false},
        {"frame": 40, "mouse": [640, 100], "button": 0, "down": true},
        {"frame": 41, "mouse": [640, 100], "button": 0, "down": false})",
                                 120);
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

// The dump shows what the run drew and played: the last GUI pass, the fog and ambient light,
// and the sounds started (the engine loop when the scene comes alive, the chime at the click).
TEST(ShowcaseScene, TheDumpHoldsTheGuiPassTheRenderSettingsAndTheSounds) {
    const TempFolder folder;
    KorvelRun run = PlayShowcase(folder, R"(
        {"frame": 5, "mouse": [100, 542], "button": 0, "down": true},
        {"frame": 6, "mouse": [100, 542], "button": 0, "down": false})",
                                 30);
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
    const nlohmann::json& d = run.dump;

    EXPECT_EQ(d["gui"]["passes"], 30);
    const nlohmann::json& pass = d["gui"]["lastPass"];
    ASSERT_EQ(pass.size(), 2u) << pass.dump();
    EXPECT_EQ(pass[0]["kind"], "button");
    EXPECT_EQ(pass[0]["text"], "Play sound");
    EXPECT_EQ(pass[0]["rect"], nlohmann::json::array({20, 160, 160, 36}));
    EXPECT_EQ(pass[0]["color"], nlohmann::json::array({1, 1, 1, 1}));
    EXPECT_EQ(pass[0]["clicked"], false);  // clicked on an earlier pass, not the last
    EXPECT_EQ(pass[1]["text"], "Run shuttle");

    const nlohmann::json& fog = d["render"]["fog"];
    EXPECT_EQ(fog["enabled"], true);
    EXPECT_EQ(fog["mode"], "ExponentialSquared");
    EXPECT_NEAR(fog["density"].get<double>(), 0.025, 1e-6);
    EXPECT_NEAR(fog["color"][2].get<double>(), 0.8, 1e-6);
    EXPECT_NEAR(d["render"]["ambient"][2].get<double>(), 0.4, 1e-6);

    const nlohmann::json& sounds = d["sounds"];
    ASSERT_EQ(sounds.size(), 2u) << sounds.dump();
    EXPECT_EQ(sounds[0]["clip"], "Sounds/engine_loop");
    EXPECT_EQ(sounds[0]["source"], "Engine sound");
    EXPECT_EQ(sounds[0]["loop"], true);
    EXPECT_NEAR(sounds[0]["volume"].get<double>(), 0.4, 1e-6);
    EXPECT_EQ(sounds[0]["pitch"], 1.0);
    EXPECT_EQ(sounds[1]["clip"], "Sounds/pickup");
    EXPECT_EQ(sounds[1]["source"], "Engine sound");
    EXPECT_EQ(sounds[1]["loop"], false);
    EXPECT_EQ(sounds[0]["frame"], -1);  // on creation, while the scene loads
    EXPECT_EQ(sounds[1]["frame"], 5);   // the press of the timeline's frame 5
    EXPECT_EQ(d["soundsNotListed"], 0);
    EXPECT_TRUE(d["reflectionProbes"].is_array());
    EXPECT_TRUE(d["reflectionProbes"].empty());
}
