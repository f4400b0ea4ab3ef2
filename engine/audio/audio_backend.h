// The interface between the audio service and what makes the sound: OpenAL Soft, or the
// headless backend that only keeps time. A backend plays voices (one clip each, from its
// start); the service maps its sources, one-shots and one-off sounds onto voices and decides
// every parameter, so both backends see the same calls. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/audio/clip_samples.h"
#include "engine/math/vector3.h"

namespace korvel {

// A backend's handle of one playing voice; 0 names none.
using VoiceId = std::uint32_t;

struct VoiceParams {
    float gain = 1;   // 0..1: the source's volume, 0 while muted
    float pitch = 1;  // playback-rate factor, >= 0 (2 plays an octave up in half the time)
    bool loop = false;
    Vector3 position;  // world position in the engine's frame, after the spatial blend
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    virtual std::string_view name() const = 0;
    // Starts `clip` from its beginning; 0 when no voice could be started.
    virtual VoiceId StartVoice(const ClipRef& clip, const VoiceParams& params) = 0;
    virtual void SetVoice(VoiceId voice, const VoiceParams& params) = 0;
    // False once a voice that does not loop has played to its end, and for unknown voices.
    virtual bool IsVoicePlaying(VoiceId voice) const = 0;
    // Stops the voice and forgets it; unknown voices are ignored.
    virtual void StopVoice(VoiceId voice) = 0;
    // forward and up are unit vectors in the engine's frame.
    virtual void SetListener(Vector3 position, Vector3 forward, Vector3 up) = 0;
    // Called once per frame with the unscaled frame time in seconds: sound goes on playing
    // while the time scale is 0, as it does on a device.
    virtual void Advance(float dt) = 0;
};

}  // namespace korvel
