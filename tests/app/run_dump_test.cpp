// The dump's reflection probes: the render requests a run made of each probe, and when.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/run_korvel.h"

using namespace korvel::testing;

namespace {

// Each tap on Bake calls RenderProbe on Probe through the TapBinding, while nothing targets Idle,
// which shows that a probe without requests is still listed.
TEST(RunDump, CountsTheRenderRequestsOfEachReflectionProbe) {
    const TempFolder folder;
    const std::string data = folder.path().string();
    std::ofstream(data + "/probes.scene.json") << R"({"objects": [
        {"name": "Bake", "components": [{"type": "TapBinding", "fields": {
            "target": "Probe", "component": "ReflectionProbe", "operation": "RenderProbe"}}]},
        {"name": "Probe", "components": [{"type": "ReflectionProbe", "fields": {"refreshMode": "OnRequest"}}]},
        {"name": "Idle", "components": [{"type": "ReflectionProbe"}]}]})";
    // Two taps at different frames tell the last request from the first: the count must be 2 and
    // lastRequestFrame 4, and 8 frames leave room for both.
    std::ofstream(data + "/taps.json")
        << R"({"events": [{"frame": 2, "tap": "Bake"}, {"frame": 4, "tap": "Bake"}]})";
    KorvelRun run = RunKorvelExe({"--headless", "--scene", data + "/probes.scene.json", "--input",
                                  data + "/taps.json", "--frames", "8"},
                                 data);
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
    const nlohmann::json& probes = run.dump["reflectionProbes"];
    // Stops the test on a wrong size, since indexing a const JSON array past its end is undefined.
    ASSERT_EQ(probes.size(), 2u) << probes.dump();
    EXPECT_EQ(probes[0]["object"], "Probe");
    EXPECT_EQ(probes[0]["renderRequests"], 2);
    EXPECT_EQ(probes[0]["lastRequestFrame"], 4);
    EXPECT_EQ(probes[1]["object"], "Idle");
    EXPECT_EQ(probes[1]["renderRequests"], 0);
    // Null keeps "never requested" apart from a request at frame 0.
    EXPECT_TRUE(probes[1]["lastRequestFrame"].is_null());
    EXPECT_TRUE(run.dump["sounds"].empty());
    EXPECT_EQ(run.dump["render"]["fog"]["enabled"],
              false);  // no settings in the scene: the defaults
}

}  // namespace
