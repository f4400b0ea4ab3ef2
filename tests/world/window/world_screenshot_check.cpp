// The world scene in a window: a tap on the clear button starts a wipe, and half a sweep later
// the right-hand blade stands across the glass at about 250°. ctest runs this binary under
// xvfb-run (see tests/world/tests.cmake), so korvel draws with Mesa's software OpenGL.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/image.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

fs::path Temp(const std::string& name) {
    return fs::temp_directory_path() / ("korvel_world_" + std::to_string(::getpid()) + "_" + name);
}

// The screenshot after `frames` frames of 0.02 s, the throttle held and the clear button tapped
// at frame 500 (dirt has come by then, so the button shows).
Image Shot(int frames) {
    const fs::path input = Temp("input.json"), shot = Temp("shot.png");
    std::ofstream(input) << R"({"events": [{"frame": 10, "key": "w", "down": true},)"
                         << R"( {"frame": 500, "tap": "HUD/Clear"}]})";
    const std::string command = std::string("\"") + KORVEL_EXE + "\" --scene world --dt 0.02" +
                                " --frames " + std::to_string(frames) + " --input \"" +
                                input.string() + "\" --screenshot \"" + shot.string() +
                                "\" 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    Image img = ReadImage(shot.string());
    fs::remove(input);
    fs::remove(shot);
    return img;
}

// The share of near-black pixels along the line from the blade's pivot at `degrees` (the
// widget's angle: 90 lies to the right along the bottom, more turns it counter-clockwise).
float BladeCover(const Image& img, float degrees) {
    const float px = 0.58f * img.width, py = 0.985f * img.height;
    const float a = (degrees - 90) * 3.14159265f / 180;  // from pointing right, counter-clockwise
    int dark = 0, samples = 0;
    for (float t = 80; t < 350; t += 5) {
        // The rubber's black edges, within a few pixels either side of the line.
        bool found = false;
        for (int side = -5; side <= 5 && !found; ++side) {
            const float x = px + std::cos(a) * t - std::sin(a) * static_cast<float>(side);
            const float y = py - std::sin(a) * t - std::cos(a) * static_cast<float>(side);
            const Color c =
                img.At(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
            found = c.r < 0.1f && c.g < 0.1f && c.b < 0.1f;
        }
        ++samples;
        dark += found;
    }
    return static_cast<float>(dark) / static_cast<float>(samples);
}

// The best-covered angle from 200° to 260° and its cover.
std::pair<float, float> BestBladeAngle(const Image& img) {
    std::pair<float, float> best{0, 0};
    for (float d = 200; d <= 260; d += 1) {
        const float cover = BladeCover(img, d);
        if (cover > best.second) best = {d, cover};
    }
    return best;
}

TEST(WorldWindow, AWipeSweepsTheBladesAcrossTheGlass) {
    // Half a sweep (0.8 s) after the tap: the blade stands at the far end, not at rest.
    const Image sweeping = Shot(541);
    ASSERT_TRUE(sweeping.IsValid());
    const auto [angle, cover] = BestBladeAngle(sweeping);
    EXPECT_GT(cover, 0.8f);
    EXPECT_NEAR(angle, 250, 8);
    EXPECT_LT(BladeCover(sweeping, 90), 0.3f);
}

}  // namespace
}  // namespace korvel
