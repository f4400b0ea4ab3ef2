/*
 * Draws the menu anew on each GUI pass and acts on a button in the same call that draws it.
 * GuiPass lays out the title, the level rows and the bottom row, then the side panel that `panel`
 * selects. The level, leaderboard and achievements buttons hand their work to scene objects
 * through TapObject. OnCreate fills options_ from the store; DrawSettings edits that copy in
 * place, then saves and applies it when a value has changed.
 */
#include "game/menu/main_menu.h"

#include <algorithm>
#include <array>

#include "engine/gui/gui.h"
#include "engine/gui/gui_palette.h"
#include "engine/settings/settings_store.h"
#include "scores/best_score.h"
#include "scores/score_text.h"

namespace korvel {

namespace {

// How each driving mode's record reads on the menu, as its scene's record keeper stores it.
struct RecordFormat {
    GameType mode;
    const char* prefix;
    // Added to plain numbers only; a time is printed without it.
    const char* unit;
    bool isTime;
};
// A LimitedFuel record of 250 reads "Longest drive 250 m". A mode without an entry here gets no
// record line.
constexpr std::array kRecordFormats{
    RecordFormat{GameType::CollectedItem, "Most passengers ", "", false},
    RecordFormat{GameType::LimitedFuel, "Longest drive ", " m", false},
    RecordFormat{GameType::Checkpoints, "Best time ", "", true},
};

using Palette::kGold, Palette::kPanel, Palette::kSoft, Palette::TextLine;

// The menu's sizes, pixels.
constexpr float kButtonHeight = 52, kGap = 12;

// One option row: "Name   value   [-] [+]" for a range, or a tick box for a yes/no option.
struct OptionRow {
    const char* name;
    // Selects the value in options_ and, through FieldOf, the range it may take.
    int PlayerOptions::*member;
    int step;
    const char* (*valueText)(int value);  // null: the number followed by "%"
};
const char* OnOff(int v) {
    return v ? "On" : "Off";
}
const char* Quality(int v) {
    return v ? "High" : "Low";
}
const char* ControlSet(int v) {
    constexpr std::array kNames{"Buttons", "Tilt", "Wheel"};
    // The clamp keeps the index inside the three names, whatever number comes in.
    return kNames[static_cast<std::size_t>(std::clamp(v, 0, 2))];
}
// Rows appear in this order. The On/Off rows step by 1 between 0 and 1, so "+" switches the option
// on and "-" switches it off.
constexpr std::array kOptionRows{
    OptionRow{"Master volume", &PlayerOptions::masterVolume, 10, nullptr},
    OptionRow{"Music volume", &PlayerOptions::musicVolume, 10, nullptr},
    OptionRow{"Effects volume", &PlayerOptions::effectsVolume, 10, nullptr},
    OptionRow{"Fullscreen", &PlayerOptions::fullscreen, 1, OnOff},
    OptionRow{"Graphics quality", &PlayerOptions::graphicsQuality, 1, Quality},
    OptionRow{"Controls", &PlayerOptions::controls, 1, ControlSet},
    OptionRow{"Tilt sensitivity", &PlayerOptions::tiltSensitivity, 10, nullptr},
    OptionRow{"Invert steering", &PlayerOptions::invertSteering, 1, OnOff},
};

// Finds the key and range that belong to a row by comparing member pointers, so the two tables
// need not share an order. A new row needs an entry in PlayerOptionFields too, or it takes the
// range of the first field.
const PlayerOptionField& FieldOf(int PlayerOptions::*member) {
    for (const PlayerOptionField& f : PlayerOptionFields())
        if (f.member == member) return f;
    return PlayerOptionFields().front();
}

constexpr std::array kControlLines{
    "Keyboard: arrows or W A S D drive and steer, Space brakes,",
    "  C switches the camera, R resets the car, Escape pauses.",
    "Gamepad: left stick steers, right trigger accelerates, left trigger",
    "  brakes; Y camera, X reset, Start pause. Plug it in at any time.",
    "Touch: the on-screen pedals with the arrows, the steering wheel",
    "  (drag it round) or tilting the phone; choose under Settings.",
    "Station: W A S D walk, the mouse looks, E uses, Escape pauses.",
    "Designer: W A S D pan, Q E rotate, the wheel sets the height.",
};

}  // namespace

void TapObject(SceneObject& object) {
    // The pointers are copied first because an OnTap may add components, which would upset a loop
    // running over the object's own list. The active check comes just before each call, so a
    // component switched off by an earlier OnTap is skipped.
    std::vector<Component*> comps;
    for (const auto& c : object.components()) comps.push_back(c.get());
    for (Component* c : comps)
        if (c->isActiveAndEnabled()) c->OnTap();
}

std::string MainMenu::RecordLine(GameType mode) {
    for (const RecordFormat& f : kRecordFormats) {
        if (f.mode != mode) continue;
        const int record = SettingsStore::GetInt(BestScore::KeyFor(mode), 0);
        // For a time, 0 is also what a missing key gives, so it reads as "no time yet"; the other
        // modes simply print 0.
        if (f.isTime)
            return std::string(f.prefix) + (record == 0 ? "--:--" : SecondsClockText(record));
        return f.prefix + std::to_string(record) + f.unit;
    }
    // Empty tells DrawLevels to use the level's caption.
    return {};
}

void MainMenu::OnCreate() {
    // Only reads the values; they reach the engine when the player changes one in the panel.
    options_ = LoadPlayerOptions();
}

void MainMenu::Click() {
    // The sound is optional: without a source or a clip the click is silent.
    if (clickSource && clickSound) clickSource->PlayOnce(clickSound);
}

void MainMenu::GuiPass() {
    Gui& gui = CurrentGui();
    const Vector2 screen = gui.ScreenSize();
    gui.FillRect(Rect(0, 0, 640, screen.y), kPanel);
    gui.Label(Rect(60, 36, 520, 72), title, TextLine(64, kGold));
    gui.Label(Rect(64, 106, 520, 30), subtitle, TextLine(22, kSoft));
    DrawLevels(60, 160);

    // The bottom row.
    const float y = screen.y - kButtonHeight - 30;
    constexpr std::array<const char*, 5> kBottom{"Settings", "Controls", "Leaderboard",
                                                 "Achievements", "Quit"};
    // Only the fourth button is wider, so the left edges fall at 60, 164, 268, 372 and 510, and
    // the row ends at 606, inside the 640 pixel backdrop.
    float x = 60;
    for (std::size_t i = 0; i < kBottom.size(); ++i) {
        const float w = i == 3 ? 130.0f : 96.0f;
        if (gui.Button(Rect(x, y, w, 40), kBottom[i])) {
            Click();
            // Pressing the button of the open panel closes it, and pressing the other one swaps
            // panels, so two are never open together. The panels are drawn after this loop, so the
            // change shows in the same pass.
            if (i == 0) panel = panel == Panel::Settings ? Panel::None : Panel::Settings;
            if (i == 1) panel = panel == Panel::Controls ? Panel::None : Panel::Controls;
            if (i == 2 && leaderboardButton) TapObject(*leaderboardButton);
            if (i == 3 && achievementsButton) TapObject(*achievementsButton);
            if (i == 4) Engine::Current().RequestQuit();
        }
        x += w + 8;
    }
    // Keeps the panel near the right edge but never left of 620: a screen 1920 wide gives 1300,
    // one 1000 wide gives 620.
    const float panelX = std::max(620.0f, screen.x - 620);
    if (panel == Panel::Settings) DrawSettings(panelX, 60);
    if (panel == Panel::Controls) DrawControls(panelX, 60);
}

void MainMenu::DrawLevels(float x, float y) {
    Gui& gui = CurrentGui();
    // levelButtons sets the number of rows; the other lists may be shorter, and each has its own
    // fallback. An empty entry still draws its button, but pressing it does nothing.
    for (int i = 0; i < levelButtons.Count(); ++i) {
        const std::string name = i < levelTitles.Count() ? levelTitles[i] : "Level";
        const Rect button(x, y, 230, kButtonHeight);
        if (gui.Button(button, name) && levelButtons[i]) {
            Click();
            TapObject(*levelButtons[i]);
        }
        std::string caption = i < levelModes.Count() ? RecordLine(levelModes[i]) : "";
        if (caption.empty() && i < levelCaptions.Count()) caption = levelCaptions[i];
        gui.Label(Rect(x + 246, y, 300, kButtonHeight), caption, TextLine(20, kSoft));
        y += kButtonHeight + kGap;
    }
}

void MainMenu::DrawSettings(float x, float y) {
    Gui& gui = CurrentGui();
    // The height follows the row count: eight rows give 60 + 384 + 40 = 484.
    gui.FillRect(Rect(x - 20, y - 20, 600, 60 + kOptionRows.size() * 48.0f + 40), kPanel);
    gui.Label(Rect(x, y, 400, 36), "Settings", TextLine(30, kGold));
    y += 56;
    bool changed = false;
    for (const OptionRow& row : kOptionRows) {
        const PlayerOptionField& field = FieldOf(row.member);
        // A reference into options_, so the steps below change the stored copy directly.
        int& value = options_.*row.member;
        gui.Label(Rect(x, y, 220, 36), row.name, TextLine(20, kSoft));
        const std::string shown =
            row.valueText ? row.valueText(value) : std::to_string(value) + "%";
        gui.Label(Rect(x + 230, y, 120, 36), shown, TextLine(20, Color::White()));
        // At the limit a press is ignored, with no sound and no save. Otherwise the step is cut to
        // the range: 95 with a step of 10 goes up to 100, not 105.
        if (gui.Button(Rect(x + 360, y, 44, 36), "-") && value > field.minValue) {
            value = std::max(field.minValue, value - row.step);
            changed = true;
        }
        if (gui.Button(Rect(x + 412, y, 44, 36), "+") && value < field.maxValue) {
            value = std::min(field.maxValue, value + row.step);
            changed = true;
        }
        y += 48;
    }
    // Saving waits for a real change, so the store is not touched on every pass.
    if (changed) {
        Click();
        SavePlayerOptions(options_);
        ApplyPlayerOptions(options_);
    }
}

void MainMenu::DrawControls(float x, float y) {
    Gui& gui = CurrentGui();
    // Grows with the text: eight lines give 80 + 256 = 336.
    gui.FillRect(Rect(x - 20, y - 20, 640, 80 + kControlLines.size() * 32.0f), kPanel);
    gui.Label(Rect(x, y, 400, 36), "Controls", TextLine(30, kGold));
    y += 56;
    for (const char* line : kControlLines) {
        gui.Label(Rect(x, y, 620, 28), line, TextLine(18, kSoft));
        y += 32;
    }
}

void MainMenu::Describe(Fields<MainMenu>& f) {
    f.Field("title", &MainMenu::title).Field("subtitle", &MainMenu::subtitle);
    f.Field("levelButtons", &MainMenu::levelButtons).Field("levelTitles", &MainMenu::levelTitles);
    f.Field("levelModes", &MainMenu::levelModes).Field("levelCaptions", &MainMenu::levelCaptions);
    f.Field("leaderboardButton", &MainMenu::leaderboardButton);
    f.Field("achievementsButton", &MainMenu::achievementsButton);
    f.Field("clickSource", &MainMenu::clickSource).Field("clickSound", &MainMenu::clickSound);
    f.Field("panel", &MainMenu::panel);
}

}  // namespace korvel
