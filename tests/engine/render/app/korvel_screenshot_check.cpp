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
    ASSERT_EQ(RunKorvel("--scene \"" + scene + "\" --frames 3 --dt 0.02 --screenshot \"" +
                        shot.string() + "\""),
              0);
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
            bool white = c.r > 0.8f && c.g > 0.8f && c.b > 0.8f;
            bool label = x >= 40 && x < 340 && y >= 30 && y < 60;
            (label ? inLabel : elsewhere) += white;
        }
    EXPECT_GT(inLabel, 100);
    EXPECT_EQ(elsewhere, 0);
}

float Luma(Color c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// The car park scene: the sky's gradient over the horizon and the cars' paint.
TEST(KorvelScreenshot, TheCarParkShowsTheSkyAndTheCars) {
    const fs::path shot = Temp("cars.png");
    ASSERT_EQ(RunKorvel("--scene cars --frames 40 --screenshot \"" + shot.string() + "\""), 0);
    Image img = ReadImage(shot.string());
    fs::remove(shot);
    ASSERT_TRUE(img.IsValid());
    ASSERT_EQ(img.width, 1280);
    // Sky: bluer and deeper at the top than just over the horizon (clouds aside, so medians
    // of whole rows).
    auto rowMean = [&](int y) {
        Color sum{0, 0, 0, 0};
        for (int x = 0; x < img.width; ++x) {
            Color c = img.At(x, y);
            sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 0};
        }
        const float n = static_cast<float>(img.width);
        return Color{sum.r / n, sum.g / n, sum.b / n, 1};
    };
    const Color top = rowMean(30), low = rowMean(170);
    EXPECT_GT(top.b - top.r, low.b - low.r);
    EXPECT_LT(Luma(top), Luma(low));
    EXPECT_GT(top.b, top.r + 0.15f);
    // Cars: the red hatchback and the yellow taxi in the middle of the picture.
    int red = 0, yellow = 0;
    for (int y = 250; y < 520; ++y)
        for (int x = 250; x < 1000; ++x) {
            Color c = img.At(x, y);
            red += c.r > 0.55f && c.g < 0.25f && c.b < 0.25f;
            yellow += c.r > 0.6f && c.g > 0.45f && c.b < 0.25f;
        }
    EXPECT_GT(red, 2000);
    EXPECT_GT(yellow, 300);
    // (The shadows are checked on a scene of known geometry, in the renderer's own checks.)
}

TEST(KorvelScreenshot, HeadlessRunsRefuseScreenshotsWithOneLine) {
    const fs::path shot = Temp("refused.png");
    EXPECT_NE(
        RunKorvel("--headless --scene sample --frames 1 --screenshot \"" + shot.string() + "\""),
        0);
    EXPECT_FALSE(fs::exists(shot));
}

}  // namespace
}  // namespace korvel
