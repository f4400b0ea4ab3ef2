// The shipped city in a window under Xvfb: a look up its middle avenue (data/avenue_view)
// shows marked asphalt below the horizon and towers with rows of windows on both sides.
// Image statistics on known regions, not a picture compared pixel by pixel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/image.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

bool Marking(Color c) {
    return c.r > 0.8f && c.g > 0.8f && c.b > 0.75f;
}
bool Asphalt(Color c) {
    return c.r > 0.1f && c.r < 0.4f && std::abs(c.r - c.b) < 0.08f && std::abs(c.r - c.g) < 0.06f;
}
bool Glass(Color c) {
    return c.b > c.r + 0.08f && c.b > 0.25f;
}

struct Counts {
    int total = 0, hits = 0;
    double Share() const { return total ? static_cast<double>(hits) / total : 0; }
};

template <typename F>
Counts Count(const Image& img, int x0, int y0, int x1, int y1, F test) {
    Counts c;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            ++c.total;
            c.hits += test(img.At(x, y)) ? 1 : 0;
        }
    return c;
}

// Changes between glass and wall along a row: a grid of windows changes often.
int GlassChanges(const Image& img, int y, int x0, int x1) {
    int changes = 0;
    bool last = Glass(img.At(x0, y));
    for (int x = x0 + 1; x < x1; ++x)
        if (Glass(img.At(x, y)) != last) ++changes, last = !last;
    return changes;
}

TEST(CityScreenshot, TheAvenueShowsRoadMarkingsAndFacadesWithWindows) {
    const fs::path shot =
        fs::temp_directory_path() / ("korvel_city_" + std::to_string(::getpid()) + ".png");
    const std::string scene = std::string(KORVEL_CITY_DATA_DIR) + "/avenue_view.scene.json";
    const std::string command = std::string("\"") + KORVEL_EXE + "\" --scene \"" + scene +
                                "\" --dt 0.0166667 --frames 150 --screenshot \"" + shot.string() +
                                "\" 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const Image img = ReadImage(shot.string());
    fs::remove(shot);
    ASSERT_TRUE(img.IsValid());
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);

    // Below the horizon: asphalt, crossed by the lane markings.
    const Counts asphalt = Count(img, 0, 440, 1280, 720, Asphalt);
    const Counts markings = Count(img, 0, 440, 1280, 720, Marking);
    EXPECT_GT(asphalt.Share(), 0.5) << "the road fills the lower part";
    EXPECT_GT(markings.hits, 2000) << "edge and centre lines";
    EXPECT_LT(markings.Share(), 0.2);

    // Both sides above the street: towers whose walls are broken by rows of windows.
    for (int x0 : {0, 860}) {
        const Counts glass = Count(img, x0, 0, x0 + 380, 260, Glass);
        EXPECT_GT(glass.Share(), 0.15) << "side at x " << x0;
        EXPECT_LT(glass.Share(), 0.9) << "walls between the windows, side at x " << x0;
        int changes = 0;
        for (int y = 20; y < 260; y += 40) changes += GlassChanges(img, y, x0, x0 + 380);
        EXPECT_GT(changes, 20) << "a grid of windows, side at x " << x0;
    }
}

}  // namespace
}  // namespace korvel
