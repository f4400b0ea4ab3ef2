// ClipSamples: the decoded samples of one sound, as loaded from a WAV or OGG file. The AudioClip
// asset (audio_clip.h) and the audio service share them through ClipRef; the backends read the
// samples (the OpenAL backend uploads them once per clip into a buffer).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korvel {

struct ClipSamples {
    std::string name;                   // file name without extension ("countdown_tick")
    int channels = 1;                   // 1 (mono) or 2 (stereo)
    int sampleRate = 22050;             // frames per second
    std::vector<std::int16_t> samples;  // interleaved, channels × frames values

    std::int64_t frames() const {
        return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0;
    }
    // Seconds at pitch 1.
    double length() const {
        return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0;
    }
};

using ClipRef = std::shared_ptr<const ClipSamples>;

}  // namespace korvel
