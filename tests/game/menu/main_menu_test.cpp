// The main menu: record lines per mode, level buttons tapping their objects, settings that are
// stored and applied at once; the pause panel.
#include "game/menu/main_menu.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_mix.h"
#include "engine/gui/headless_gui.h"
#include "engine/render/graphics_quality.h"
#include "engine/settings/settings_store.h"
#include "game/controller/korvel_game.h"
#include "game/menu/pause_menu.h"
#include "scores/best_score.h"
#include "tests/engine/settings/temp_folder.h"

namespace korvel {
namespace {

// Counts the taps its object receives.
class TapCounter : public Component {
  public:
    // Counts up over the fixture's life and is not reset between passes, so a test can tell one
    // tap from a repeated one.
    int taps = 0;
    void OnTap() override { ++taps; }
};

// A menu with a single level button, run against a headless GUI and a settings store in a
// temporary folder. The constructor runs one frame, so each test starts with a menu that has been
// through its start-up.
class Menu : public ::testing::Test {
  protected:
    Menu() {
        SettingsStore::SetFolder(data.path());
        SetCurrentGui(&gui);
        Scene& s = engine.scene();
        s.Suspend();
        collect = &s.CreateObject("Collect").AddComponent<TapCounter>();
        menu = &s.CreateObject("Menu").AddComponent<MainMenu>();
        // The three lists run in parallel: entry 0 of each belongs to the same level, giving the
        // object to tap, the caption and the game mode.
        menu->levelButtons = {&collect->object()};
        menu->levelTitles = {"Collect"};
        menu->levelModes = {GameType::CollectedItem};
        s.ResumeCallbacks();
        engine.Frame(1.0f / 60);
    }
    ~Menu() override {
        // Options, current GUI and settings folder outlive the fixture, so they are put back here.
        // The options go first, while the store still points at the temporary folder; the GUI
        // pointer must be cleared before the `gui` member is destroyed.
        ApplyPlayerOptions(PlayerOptions{});
        SetCurrentGui(nullptr);
        SettingsStore::SetFolder({});
    }
    // One GUI pass of the menu, with a click on the control showing `text` in the pass before.
    void Pass(const char* click = nullptr) {
        if (click) {
            // A click needs a control drawn in an earlier pass, so tests call Pass() once before
            // the first click. A failed ASSERT leaves only this helper, not the test that called
            // it.
            ASSERT_TRUE(gui.Click(click)) << click;
        }
        gui.BeginPass();
        menu->GuiPass();
        gui.EndPass();
    }

    // Members are destroyed in reverse order, so the engine and its objects go before the GUI and
    // the folder.
    test_support::TempFolder data;
    HeadlessGui gui;
    Engine engine;
    TapCounter* collect = nullptr;
    MainMenu* menu = nullptr;
};

TEST_F(Menu, EachDrivingModeShowsItsOwnRecordInItsFormat) {
    struct Case {
        GameType mode;
        int stored;  // -1: nothing stored
        const char* line;
    } cases[] = {
        {GameType::CollectedItem, 4, "Most passengers 4"},
        {GameType::LimitedFuel, 120, "Longest drive 120 m"},
        {GameType::Checkpoints, -1, "Best time --:--"},
        {GameType::Checkpoints, 83, "Best time 01:23"},
        {GameType::None, 5, ""},
    };
    // 83 seconds are 1 minute 23, hence 01:23, and a missing time gives dashes. GameType::None has
    // an empty line even with a value stored.
    for (const Case& c : cases) {
        // Clears the previous case's value, so the case marked -1 really finds nothing.
        SettingsStore::DeleteAll();
        if (c.stored >= 0) SettingsStore::SetInt(BestScore::KeyFor(c.mode), c.stored);
        EXPECT_EQ(MainMenu::RecordLine(c.mode), c.line);
    }
}

TEST_F(Menu, ALevelButtonTapsItsObjectOnce) {
    Pass();
    Pass("Collect");
    EXPECT_EQ(collect->taps, 1);
    // A pass without a click must not tap again: the click is used up by the pass that handled it.
    Pass();
    EXPECT_EQ(collect->taps, 1);
}

TEST_F(Menu, SettingsAreStoredAndTakeEffectAtOnce) {
    Pass();
    Pass("Settings");
    EXPECT_EQ(menu->panel, MainMenu::Panel::Settings);
    // Draws the settings panel once, so that its "-" buttons exist for the next click.
    Pass();
    Pass("-");  // the first row: master volume, 100 -> 90
    EXPECT_EQ(SettingsStore::GetInt("Options.MasterVolume", -1), 90);
    EXPECT_FLOAT_EQ(AudioMix::masterVolume(), 0.9f);
    EXPECT_EQ(LoadPlayerOptions().masterVolume, 90);
    // From 90, nine clicks of 10 reach 0 and the last three must change nothing; without the limit
    // the value would be -30.
    for (int i = 0; i < 12; ++i) Pass("-");  // held at the bottom of the range
    EXPECT_EQ(SettingsStore::GetInt("Options.MasterVolume", -1), 0);
}

TEST(PlayerOptionsStore, ValuesOutsideTheirRangeAreLimited) {
    test_support::TempFolder data;
    SettingsStore::SetFolder(data.path());
    SettingsStore::SetInt("Options.TiltSensitivity", 100000);
    SettingsStore::SetInt("Options.MusicVolume", -5);
    // Limits apply on loading: 100000 comes back as the upper bound 200 and -5 as the lower bound
    // 0.
    const PlayerOptions o = LoadPlayerOptions();
    EXPECT_EQ(o.tiltSensitivity, 200);
    EXPECT_EQ(o.musicVolume, 0);
    EXPECT_EQ(o.masterVolume, 100);  // absent: the default
    // The quality reaches the renderer at once, under the renderer's own key.
    PlayerOptions low;
    low.graphicsQuality = 0;
    SavePlayerOptions(low);
    ApplyPlayerOptions(low);
    EXPECT_EQ(Graphics::Quality(), GraphicsQuality::Low);
    EXPECT_EQ(SettingsStore::GetInt(Graphics::kQualityKey, -1), 0);
    // Default options bring back High, which also keeps the Low setting from leaking into later
    // tests.
    ApplyPlayerOptions(PlayerOptions{});
    EXPECT_EQ(Graphics::Quality(), GraphicsQuality::High);
    SettingsStore::SetFolder({});
}

TEST(Pause, EscapeFreezesARunningGameAndResumesAtTheSameScale) {
    Engine engine;
    Scene& s = engine.scene();
    s.Suspend();
    KorvelGame& game = s.CreateObject("Game").AddComponent<KorvelGame>();
    PauseMenu& pause = s.CreateObject("Pause").AddComponent<PauseMenu>();
    s.ResumeCallbacks();
    engine.Frame(1.0f / 60);
    // Press and release go in separate frames, so the next call counts as a new key press rather
    // than a key still held.
    auto escape = [&engine] {
        InputEvent down;
        down.type = InputEvent::Type::KeyDown;
        down.key = Key::Escape;
        engine.Frame(1.0f / 60, {down});
        InputEvent up = down;
        up.type = InputEvent::Type::KeyUp;
        engine.Frame(1.0f / 60, {up});
    };
    // Scale 0 with isStart false stands for the state before a game; Escape must leave it alone,
    // or a later resume would have 0 to return to.
    Time::SetTimeScale(0);
    escape();  // no game running (the selection screen): nothing to pause
    EXPECT_FALSE(pause.paused);
    game.isStart = true;
    Time::SetTimeScale(1);
    escape();
    EXPECT_TRUE(pause.paused);
    EXPECT_EQ(Time::timeScale(), 0);
    // The second Escape has to restore the scale of 1 that was in force before the pause.
    escape();
    EXPECT_FALSE(pause.paused);
    EXPECT_EQ(Time::timeScale(), 1);
}

}  // namespace
}  // namespace korvel
