// AudioClip: a sound as an asset of the resource folders, named by its file name ("Sounds/tick"
// is Sounds/tick.wav or Sounds/tick.ogg). Components hold clips as Ref<AudioClip>; the decoded
// samples are shared with the audio service, so a sound already playing outlives its asset.
#pragma once

#include "engine/audio/clip_samples.h"
#include "engine/resources/asset.h"

namespace korvel {

class AudioClip : public Asset {
  public:
    AudioClip() = default;
    // Named after the samples; a clip made at run time (tests, generated sounds).
    explicit AudioClip(ClipRef samples);

    const ClipRef& samples() const { return samples_; }
    // Seconds at pitch 1; 0 without samples.
    double length() const { return samples_ ? samples_->length() : 0.0; }

  private:
    ClipRef samples_;
};

// Makes .wav and .ogg files loadable as AudioClip through Resources (Load, LoadAll).
void RegisterAudioClipKind();

}  // namespace korvel
