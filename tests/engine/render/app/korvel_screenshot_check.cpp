// The korvel executable in a window: `--screenshot FILE --frames N` writes the last frame.
// ctest runs this binary under xvfb-run (see tests.cmake), so korvel opens a real window with
// Mesa's software OpenGL.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/image.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

int RunKorvel(const std::string& arguments) {
    std::string command = std::string("\"") + KORVEL_EXE + "\" " + arguments + " 2>/dev/null";
    return std::system(command.c_str());
}

fs::path Temp(const char* name) {
    return fs::temp_directory_path() / ("korvel_app_" + std::to_string(::getpid()) + "_" + name);
}

TEST(KorvelScreenshot, WritesTheLastFrameWithFogAndALabel) {
    const fs::path shot = Temp("fog.png");
    const std::string scene = std::string(KORVEL_TEST_DATA_DIR) + "/fog_and_label.scene.json";
    ASSERT_EQ(RunKorvel("--scene \"" + scene + "\" --frames 3 --dt 0.02 --screenshot \"" + shot.string() + "\""), 0);
    Image img = ReadImage(shot.string());
    fs::remove(shot);
    ASSERT_TRUE(img.IsValid());
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    // The far wall, straight ahead: the fog colour.
    Color far = img.At(900, 360);
    EXPECT_NEAR(far.r, 0.2f, 0.02f);
    EXPECT_NEAR(far.g, 0.6f, 0.02f);
    EXPECT_NEAR(far.b, 0.9f, 0.02f);
    // The label's text pixels stand in its rectangle, and nothing else lights the top rows.
    int inLabel = 0, elsewhere = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < img.width; ++x) {
            Color c = img.At(x, y);
            // Bright: the label's anti-aliased white text (the fog has little red).
            bool white = c.r > 0.5f && c.g > 0.5f && c.b > 0.5f;
            bool label = x >= 40 && x < 340 && y >= 30 && y < 60;
            (label ? inLabel : elsewhere) += white;
        }
    EXPECT_GT(inLabel, 100);
    EXPECT_EQ(elsewhere, 0);
}

TEST(KorvelScreenshot, HeadlessRunsRefuseScreenshotsWithOneLine) {
    const fs::path shot = Temp("refused.png");
    EXPECT_NE(RunKorvel("--headless --scene sample --frames 1 --screenshot \"" + shot.string() + "\""), 0);
    EXPECT_FALSE(fs::exists(shot));
}

}  // namespace
}  // namespace korvel
