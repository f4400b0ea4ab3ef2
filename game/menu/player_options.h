// The player's options from the menu's settings panel: volumes, fullscreen, graphics quality,
// the on-screen control set, tilt sensitivity and inverted steering. Kept in the settings store
// under "Options.*" (the quality under the renderer's "GraphicsQuality") so they survive
// restarts, and applied to the engine at once.
#pragma once

#include <span>
#include <string_view>

namespace korvel {

struct PlayerOptions {
    int masterVolume = 100;     // percent
    int musicVolume = 70;       // percent
    int effectsVolume = 100;    // percent
    int fullscreen = 0;         // 0 windowed, 1 desktop fullscreen
    int graphicsQuality = 1;    // 0 low (no shadows, fewer lights), 1 high
    int controls = 0;           // ControlsType: 0 on-screen buttons, 1 tilt, 2 steering wheel
    int tiltSensitivity = 100;  // percent of the tilt axis
    int invertSteering = 0;     // 1: left and right swapped

    bool operator==(const PlayerOptions&) const = default;
};

// One option: its store key, its range and its member.
struct PlayerOptionField {
    std::string_view key;
    int minValue, maxValue;
    int PlayerOptions::*member;
};
std::span<const PlayerOptionField> PlayerOptionFields();

// The stored options; values out of range (an edited store) are limited to their range.
PlayerOptions LoadPlayerOptions();
// Writes the options that changed.
void SavePlayerOptions(const PlayerOptions& options);
// Volumes to the audio mix, fullscreen to the screen, the quality to the renderer, steering to
// the input and the control set to the surviving GameSettings when there is one; remembered for
// appliedPlayerOptions.
void ApplyPlayerOptions(const PlayerOptions& options);
// The options last applied (the defaults before the first apply).
const PlayerOptions& appliedPlayerOptions();

}  // namespace korvel
