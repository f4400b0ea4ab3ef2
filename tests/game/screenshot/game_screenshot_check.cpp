// The game's screens as a player sees them, in a window under Xvfb with Mesa's software
// OpenGL: the menu with its settings panel open, the HUD of a running collect game with the
// steering wheel chosen in those settings, and the end screen. Image statistics on the regions
// where panels, labels and controls stand catch a blank, black, unlit or mis-laid-out screen
// without comparing pictures pixel by pixel. The three runs share one data folder, so the HUD
// run also shows that the menu's choice was stored.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/image.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

float Luma(Color c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}
bool Gold(Color c) {  // the accent of titles, the gear and the wheel's mark
    return c.r > 0.8f && c.g > 0.55f && c.g < 0.9f && c.b < 0.4f;
}
bool Bright(Color c) {  // white or soft label text
    return c.r > 0.7f && c.g > 0.7f && c.b > 0.7f;
}
bool PaleBlue(Color c) {  // the rims of the dial, the wheel and the buttons
    return c.b > 0.7f && c.b > c.r + 0.15f && c.g > 0.5f;
}

struct Region {
    int x0, y0, x1, y1;
};

template <typename Test>
int Count(const Image& img, Region r, Test test) {
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) n += test(img.At(x, y)) ? 1 : 0;
    return n;
}

struct Stats {
    float mean = 0, deviation = 0;  // of the luma
};
Stats LumaStats(const Image& img, Region r) {
    double sum = 0, squares = 0;
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x, ++n) {
            const double l = Luma(img.At(x, y));
            sum += l;
            squares += l * l;
        }
    const double mean = sum / n;
    return {static_cast<float>(mean),
            static_cast<float>(std::sqrt(std::max(0.0, squares / n - mean * mean)))};
}

class GameScreens : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        data_ = fs::temp_directory_path() / ("korvel_game_shots_" + std::to_string(::getpid()));
        fs::remove_all(data_);
        fs::create_directories(data_);
        // First, as a player would: the menu, where the wheel is chosen for the games after it.
        menu_ = Shot("menu", "menu_settings_wheel.json", 30, 0.05f);
    }
    static void TearDownTestSuite() { fs::remove_all(data_); }

    // Runs korvel on `scene` in a window with the timeline `input` and returns the last frame.
    static Image Shot(const std::string& scene, const std::string& input, int frames, float dt) {
        const fs::path shot = data_ / (scene + ".png");
        const std::string command = "KORVEL_DATA_DIR=\"" + (data_ / "store").string() + "\" \"" +
                                    KORVEL_EXE + "\" --scene " + scene + " --input \"" +
                                    KORVEL_GAME_SHOT_DATA_DIR + "/" + input + "\" --frames " +
                                    std::to_string(frames) + " --dt " + std::to_string(dt) +
                                    " --screenshot \"" + shot.string() + "\" 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        Image img = ReadImage(shot.string());
        EXPECT_TRUE(img.IsValid()) << command;
        EXPECT_EQ(img.width, 1280);
        EXPECT_EQ(img.height, 720);
        return img;
    }
    static bool Usable(const Image& img) {
        return img.IsValid() && img.width == 1280 && img.height == 720;
    }

    static inline fs::path data_;
    static inline Image menu_;
};

// The menu over the city, the settings panel opened and the control set moved on to "Wheel".
TEST_F(GameScreens, TheMenuShowsItsTitleButtonsRecordsAndSettings) {
    const Image& img = menu_;
    ASSERT_TRUE(Usable(img));
    // A picture, not a cleared screen: the city behind the panels.
    EXPECT_GT(LumaStats(img, {0, 0, 1280, 720}).deviation, 0.08f);
    EXPECT_GT(LumaStats(img, {0, 0, 1280, 720}).mean, 0.15f);
    // The title in gold where it stands, and the left panel darker than the open sky beside it.
    EXPECT_GT(Count(img, {60, 36, 580, 108}, Gold), 800);
    EXPECT_LT(LumaStats(img, {0, 500, 600, 620}).mean, LumaStats(img, {660, 530, 1280, 620}).mean);
    // Five level buttons, each a blue face with a caption, and a record or caption beside it.
    for (int i = 0; i < 5; ++i) {
        const int y = 160 + 64 * i;
        const Region face{62, y + 2, 288, y + 50}, caption{306, y, 620, y + 52};
        EXPECT_GT(Count(img, face, [](Color c) { return c.b > c.r + 0.15f && c.b > 0.35f; }), 6000)
            << "level button " << i;
        EXPECT_GT(Count(img, {100, y + 10, 250, y + 42}, Bright), 40) << "level button " << i;
        EXPECT_GT(Count(img, caption, Bright), 60) << "record line " << i;
    }
    // The settings panel: its title, and each of its eight rows with a name, a value and the
    // two buttons.
    EXPECT_GT(Count(img, {660, 60, 900, 96}, Gold), 300);
    for (int row = 0; row < 8; ++row) {
        const int y = 116 + 48 * row;
        EXPECT_GT(Count(img, {660, y, 880, y + 36}, Bright), 60) << "settings row " << row;
        EXPECT_GT(Count(img, {890, y, 1010, y + 36}, Bright), 25) << "settings row " << row;
        EXPECT_GT(Count(img, {1022, y + 2, 1116, y + 34},
                        [](Color c) { return c.b > c.r + 0.15f && c.b > 0.35f; }),
                  1500)
            << "settings row " << row;
    }
    // The bottom row of buttons.
    EXPECT_GT(Count(img, {60, 638, 606, 678}, Bright), 300);
}

// A collect game a few seconds in, driven with the steering wheel (chosen in the menu's run)
// turned a quarter right.
TEST_F(GameScreens, TheHudShowsItsPanelsTheDialThePedalsAndTheTurnedWheel) {
    const Image img = Shot("collect", "collect_wheel_turned.json", 120, 0.05f);
    ASSERT_TRUE(Usable(img));
    // The street between the panels: lit and varied.
    const Stats view = LumaStats(img, {380, 150, 900, 450});
    EXPECT_GT(view.mean, 0.2f);
    EXPECT_GT(view.deviation, 0.04f);
    // Gear panel, top left: dark glass, the gold gear and its caption.
    EXPECT_LT(LumaStats(img, {18, 18, 134, 30}).mean, 0.35f);
    EXPECT_GT(Count(img, {36, 48, 116, 118}, Gold), 150);
    EXPECT_GT(Count(img, {36, 28, 116, 46}, Bright), 20);
    // Clock and passenger count, top right.
    EXPECT_GT(Count(img, {1024, 48, 1244, 96}, Bright), 250);
    EXPECT_GT(Count(img, {1024, 124, 1244, 172}, Gold), 80);
    // The speedometer's rim and ticks.
    EXPECT_GT(Count(img, {16, 156, 166, 306}, PaleBlue), 400);
    // The pedals with their captions, bottom right.
    EXPECT_GT(Count(img, {1000, 546, 1256, 696}, Bright), 200);
    // The wheel, bottom left: its rim, and its gold mark turned from the top to the right.
    const Region wheel{28, 466, 258, 696};
    EXPECT_GT(Count(img, wheel, PaleBlue), 6000);
    EXPECT_GT(Count(img, {220, 560, 258, 602}, Gold), 80);
    EXPECT_LT(Count(img, {120, 466, 166, 512}, Gold), 10);
}

// The same game run on to the end of its clock: the end screen's panel, title, score and buttons.
TEST_F(GameScreens, TheEndScreenShowsTheScoreAndBothButtons) {
    const Image img = Shot("collect", "collect_to_the_end.json", 150, 1.0f);
    ASSERT_TRUE(Usable(img));
    // Dark glass over the street above the title, the city lit around the panel.
    EXPECT_LT(LumaStats(img, {380, 170, 900, 190}).mean, 0.3f);
    EXPECT_GT(LumaStats(img, {0, 0, 1280, 150}).deviation, 0.05f);  // the city behind it
    EXPECT_GT(Count(img, {390, 190, 890, 250}, Gold), 1000);        // "GAME OVER"
    EXPECT_GT(Count(img, {390, 270, 890, 330}, Bright), 400);       // the score
    const Region again{404, 438, 616, 502}, menu{664, 438, 876, 502};
    EXPECT_GT(Count(img, again, Gold), 150);
    EXPECT_GT(Count(img, menu, Bright), 150);
    EXPECT_GT(Count(img, {400, 434, 620, 506}, PaleBlue), 300);  // the buttons' rims
}

}  // namespace
}  // namespace korvel
