// A start-up refusal is written to standard error and to the --log file alike, so a run
// logged to a file never leaves an empty log behind a refusal.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/app/run_korvel.h"

using namespace korvel::testing;

namespace {

// A file that cannot be opened yields an empty string, so a log that was never written fails the
// checks below instead of stopping the test.
std::string ReadFile(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(StartUpLog, RefusalsReachTheLogFileToo) {
    const TempFolder folder;
    const std::string data = folder.path().string();
    // Each temporary stream closes at the end of its statement, so the file is complete on disk
    // before the executable starts.
    std::ofstream(data + "/missing-ref.scene.json")
        << R"({"objects": [{"name": "Cam", "components": [{"type": "TapBinding", "fields": {"target": "Nowhere"}}]}]})";
    std::ofstream(data + "/cut.scene.json") << R"({"objects": [{"name": "A", "compo)";
    std::ofstream(data + "/keys.json") << R"({"events": [{"frame": 1, "key": "no-such-key"}]})";
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    const Case cases[] = {
        {{"--scene", data + "/missing-ref.scene.json"}, "missing-ref.scene.json"},
        {{"--scene", data + "/cut.scene.json"}, "cut.scene.json"},
        {{"--scene", "sample", "--input", data + "/keys.json"}, "unknown key"},
        {{"--scene", "no-such-scene"}, "no scene \"no-such-scene\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The cases share one log path, but their reasons differ, so text left by an earlier case
        // does not supply a later one's reason.
        const std::string log = data + "/run.log";
        std::vector<std::string> args = {"--headless", "--frames", "1", "--log", log};
        args.insert(args.end(), c.args.begin(), c.args.end());
        KorvelRun run = RunKorvelExe(args, data);
        EXPECT_NE(run.exitStatus, 0);
        EXPECT_NE(run.errorOutput.find(c.reason), std::string::npos) << run.errorOutput;
        const std::string logged = ReadFile(log);
        // With a start position of 0, rfind can match only at index 0, which makes this a
        // starts-with check: nothing may precede the error line.
        EXPECT_EQ(logged.rfind("error: korvel: ", 0), 0u) << logged;
        EXPECT_NE(logged.find(c.reason), std::string::npos) << logged;
    }
}

}  // namespace
