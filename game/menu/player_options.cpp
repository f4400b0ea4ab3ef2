/*
 * Moves the options between the settings store, a PlayerOptions value and the engine. One table,
 * kFields, gives each option its key, range and member, and both loading and saving walk it, so a
 * new option needs an entry there to persist. Applying is a separate step that does not write the
 * options to the store.
 */
#include "game/menu/player_options.h"

#include <algorithm>
#include <array>

#include "engine/audio/audio_mix.h"
#include "engine/component_api.h"
#include "engine/render/graphics_quality.h"
#include "engine/settings/settings_store.h"
#include "game/hud/game_settings.h"

namespace korvel {

namespace {
constexpr std::array kFields{
    PlayerOptionField{"Options.MasterVolume", 0, 100, &PlayerOptions::masterVolume},
    PlayerOptionField{"Options.MusicVolume", 0, 100, &PlayerOptions::musicVolume},
    PlayerOptionField{"Options.EffectsVolume", 0, 100, &PlayerOptions::effectsVolume},
    PlayerOptionField{"Options.Fullscreen", 0, 1, &PlayerOptions::fullscreen},
    // The renderer keeps the quality under its own key; the menu reads and writes the same one.
    PlayerOptionField{Graphics::kQualityKey, 0, 1, &PlayerOptions::graphicsQuality},
    PlayerOptionField{"Options.Controls", 0, 2, &PlayerOptions::controls},
    PlayerOptionField{"Options.TiltSensitivity", 50, 200, &PlayerOptions::tiltSensitivity},
    PlayerOptionField{"Options.InvertSteering", 0, 1, &PlayerOptions::invertSteering},
};

// Created with the default options on first use, so it can be read before anything was applied.
PlayerOptions& Applied() {
    static PlayerOptions options;
    return options;
}
}  // namespace

std::span<const PlayerOptionField> PlayerOptionFields() {
    return kFields;
}

PlayerOptions LoadPlayerOptions() {
    PlayerOptions o;
    // The member's default doubles as the fallback for a missing key: no music volume stored gives
    // 70. A stored tilt sensitivity of 250 comes back as 200.
    for (const PlayerOptionField& f : kFields)
        o.*f.member = std::clamp(SettingsStore::GetInt(f.key, o.*f.member), f.minValue, f.maxValue);
    return o;
}

void SavePlayerOptions(const PlayerOptions& options) {
    const PlayerOptions stored = LoadPlayerOptions();
    // A missing key is written even if its value equals the default, so after a save each option
    // has a key.
    for (const PlayerOptionField& f : kFields)
        if (options.*f.member != stored.*f.member || !SettingsStore::HasKey(f.key))
            SettingsStore::SetInt(f.key, options.*f.member);
}

void ApplyPlayerOptions(const PlayerOptions& o) {
    AudioMix::SetMasterVolume(o.masterVolume / 100.0f);
    AudioMix::SetBusVolume(AudioBus::Music, o.musicVolume / 100.0f);
    AudioMix::SetBusVolume(AudioBus::Effects, o.effectsVolume / 100.0f);
    Screen::SetFullscreen(o.fullscreen != 0);
    // Skips the renderer call when the quality is already the wanted one.
    if (Graphics::Quality() != static_cast<GraphicsQuality>(o.graphicsQuality))
        Graphics::SetQuality(static_cast<GraphicsQuality>(o.graphicsQuality));
    Input::SetSteeringOptions({o.tiltSensitivity / 100.0f, o.invertSteering != 0});
    // Without a GameSettings the chosen control set is still kept in Applied().
    if (GameSettings::Instance)
        GameSettings::Instance->controlsType = static_cast<ControlsType>(o.controls);
    Applied() = o;
}

const PlayerOptions& appliedPlayerOptions() {
    return Applied();
}

}  // namespace korvel
