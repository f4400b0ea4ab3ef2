// Choosing the audio backend at start-up: headless (tests, --headless), the sound device through
// OpenAL Soft, or OpenAL Soft mixing to its null output (CI: the real mixer without a device).
#pragma once

#include <memory>

#include "engine/audio/audio_backend.h"

namespace korvel {

enum class AudioOutput { Headless, Device, Null };

// When OpenAL Soft cannot open its output the headless backend takes over, after a warning:
// OpenAL Soft fixes its driver for the whole process at its first use, so it cannot fall back
// to the null driver by itself.
std::unique_ptr<AudioBackend> CreateAudioBackend(AudioOutput output);

}  // namespace korvel
