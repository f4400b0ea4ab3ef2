// Helpers of the audio tests: synthetic clips and a scratch folder that is removed afterwards.
#pragma once

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace korvel::test {

// A mono sine clip of `seconds` (rounded to whole frames) at `hz`, amplitude 0.5.
inline ClipRef ToneClip(std::string name, double seconds, double hz = 440, int rate = 22050) {
    auto clip = std::make_shared<AudioClip>();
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

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "korvel-audio-XXXXXX");
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace korvel::test
