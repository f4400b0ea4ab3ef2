/*
 * Simulates playback by moving each voice's position forward in Advance, without producing sound.
 * Voices live in a map from StartVoice until StopVoice; one that reaches its end merely stops
 * playing and can still be inspected.
 */
#include "engine/audio/headless_audio_backend.h"

#include <cmath>

namespace korvel {

VoiceId HeadlessAudioBackend::StartVoice(const ClipRef& clip, const VoiceParams& params) {
    if (!clip) return 0;
    VoiceId id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;  // 0 names no voice
    voices_[id] = HeadlessVoice{id, clip, params, 0.0, true};
    return id;
}

void HeadlessAudioBackend::SetVoice(VoiceId voice, const VoiceParams& params) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.params = params;
}

bool HeadlessAudioBackend::IsVoicePlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.playing;
}

void HeadlessAudioBackend::StopVoice(VoiceId voice) {
    voices_.erase(voice);
}

void HeadlessAudioBackend::SetListener(Vector3 position, Vector3 forward, Vector3 up) {
    listener_ = HeadlessListener{position, forward, up};
}

void HeadlessAudioBackend::Advance(float dt) {
    // The negated test also turns away NaN, along with zero and negative steps.
    if (!(dt > 0)) return;
    for (auto& [id, v] : voices_) {
        if (!v.playing || !(v.params.pitch > 0)) continue;  // pitch 0 holds the voice still
        const double length = v.clip->length();
        v.position += static_cast<double>(dt) * v.params.pitch;
        if (v.position < length) continue;
        if (v.params.loop && length > 0) {
            // Keeps the overshoot so loops do not drift: a 2 s clip at 1.9 s, advanced 0.2 s at
            // pitch 1, reaches 2.1 and continues at 0.1.
            v.position = std::fmod(v.position, length);
        } else {
            // Ends exactly at the clip's length; a looping clip of zero length also ends here,
            // which keeps fmod from dividing by 0.
            v.position = length;
            v.playing = false;
        }
    }
}

std::vector<HeadlessVoice> HeadlessAudioBackend::voices() const {
    std::vector<HeadlessVoice> out;
    for (const auto& [id, v] : voices_) out.push_back(v);
    return out;
}

const HeadlessVoice* HeadlessAudioBackend::voice(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

}  // namespace korvel
