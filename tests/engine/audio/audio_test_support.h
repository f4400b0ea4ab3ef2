// Helpers of the audio tests: synthetic clips and a scratch folder that is removed afterwards.
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/audio/clip_samples.h"
#include "tests/engine/settings/temp_folder.h"

namespace korvel::test {

// A mono sine clip of `seconds` (rounded to whole frames) at `hz`, amplitude 0.5.
inline ClipRef ToneClip(std::string name, double seconds, double hz = 440, int rate = 22050) {
    auto clip = std::make_shared<ClipSamples>();
    clip->name = std::move(name);
    clip->channels = 1;
    clip->sampleRate = rate;
    const auto frames = static_cast<std::size_t>(std::lround(seconds * rate));
    clip->samples.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        clip->samples[i] = static_cast<std::int16_t>(
            std::lround(16384 * std::sin(2 * 3.14159265358979 * hz * i / rate)));
    }
    return clip;
}

// Writes `clip` as a 16-bit PCM WAV file (mono or stereo) and returns whether it worked.
inline bool WriteWav(const std::filesystem::path& file, const ClipSamples& clip) {
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    auto put = [&f](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    const auto bytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    const auto channels = static_cast<std::uint32_t>(clip.channels);
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate);
    f.write("RIFF", 4);
    put(36 + bytes, 4);
    f.write("WAVEfmt ", 8);
    put(16, 4);
    put(1, 2);  // PCM
    put(channels, 2);
    put(rate, 4);
    put(rate * channels * 2, 4);
    put(channels * 2, 2);
    put(16, 2);
    f.write("data", 4);
    put(bytes, 4);
    for (std::int16_t v : clip.samples) put(static_cast<std::uint16_t>(v), 2);
    return static_cast<bool>(f);
}

using ScratchFolder = test_support::TempFolder;

}  // namespace korvel::test
