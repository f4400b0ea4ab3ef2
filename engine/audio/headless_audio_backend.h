// The headless audio backend: no sound, only time. A voice plays until its clip's length
// divided by its pitch has passed in the time given to Advance, unless it loops; gain does not
// matter (a muted voice still plays). Deterministic, for tests and runs without a device.
// Tests read the voices and the listener back to check what the service asked for.
#pragma once

#include <map>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace korvel {

struct HeadlessVoice {
    VoiceId id = 0;
    ClipRef clip;
    VoiceParams params;
    double position = 0;  // seconds into the clip at pitch 1
    bool playing = true;
};

struct HeadlessListener {
    Vector3 position;
    Vector3 forward = Vector3::Forward();
    Vector3 up = Vector3::Up();
};

class HeadlessAudioBackend final : public AudioBackend {
  public:
    std::string_view name() const override { return "headless"; }
    VoiceId StartVoice(const ClipRef& clip, const VoiceParams& params) override;
    void SetVoice(VoiceId voice, const VoiceParams& params) override;
    bool IsVoicePlaying(VoiceId voice) const override;
    void StopVoice(VoiceId voice) override;
    void SetListener(Vector3 position, Vector3 forward, Vector3 up) override;
    void Advance(float dt) override;

    // The voices not yet stopped, in start order.
    std::vector<HeadlessVoice> voices() const;
    // The voice, or null when it is unknown.
    const HeadlessVoice* voice(VoiceId id) const;
    const HeadlessListener& listener() const { return listener_; }

  private:
    std::map<VoiceId, HeadlessVoice> voices_;
    VoiceId nextId_ = 1;
    HeadlessListener listener_;
};

}  // namespace korvel
