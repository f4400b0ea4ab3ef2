// AudioSource: the component that plays sounds from its object. It has a main clip (Play starts
// it from the beginning, looping when `loop` is on), one-shots played on top of it (PlayOnce:
// they overlap and never stop the main clip), and volume, mute, pitch and spatial blend that
// apply to everything it plays. The fields are plain values: a change reaches the sound at the
// next Play or PlayOnce, or at the end of the frame, when the audio system also moves the sound
// to the object's world position. Disabling the component stops it; destroying it silences it.
// Without an audio system in the engine the fields keep their values and nothing plays.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source_id.h"
#include "engine/math/vector3.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace korvel {

class AudioService;

class AudioSource : public Component {
  public:
    Ref<AudioClip> clip;  // the main clip
    bool loop = false;
    bool mute = false;          // a muted source plays on, silently
    float pitch = 1;            // playback-rate factor: 2 plays an octave up in half the time
    float volume = 1;           // 0..1
    float spatialBlend = 0;     // 0: heard without position; 1: fully positional
    bool playOnEnable = false;  // starts the main clip whenever the component comes alive
    bool music = false;         // plays on the music bus (else the effects bus), see AudioMix

    // Starts the main clip from its beginning (restarting it if it plays); no clip, no sound.
    void Play();
    // Plays `oneShot` once on top of whatever the source plays, at volume × volumeScale.
    void PlayOnce(const Ref<AudioClip>& oneShot, float volumeScale = 1);
    // Stops the main clip and every one-shot.
    void Stop();
    // The main clip or a one-shot is playing.
    bool isPlaying() const;
    // One-shots still playing.
    int oneShotCount() const;

    // Sends changed fields and the object's world position to the audio service. The audio
    // system calls it at the end of every frame; Play and PlayOnce call it first.
    void Sync();

    void OnEnabled() override;
    void OnDisabled() override;
    static void Describe(Fields<AudioSource>& f);

  private:
    // The service source of this component: made on first play in the current engine's audio
    // system, destroyed with the component. A copied component starts without one.
    class Slot {
      public:
        Slot() = default;
        Slot(const Slot&) {}
        Slot& operator=(const Slot&) = delete;
        ~Slot() { Release(); }
        AudioService* service() const;  // null before the first play or once the system is gone
        AudioSourceId id() const { return id_; }
        AudioService* Acquire(AudioSource& owner);
        void Release();

        // What the service was last told, so unchanged fields are not sent every frame.
        ClipRef clip;
        bool loop = false;
        bool mute = false;
        float pitch = 1;
        float volume = 1;
        float spatialBlend = 0;
        bool music = false;
        Vector3 position;

      private:
        std::weak_ptr<AudioService> service_;
        AudioSourceId id_;
    };

    void Push(AudioService& service);

    Slot slot_;
};

// Plays `clip` once at a world position, fully positional, on a sound of its own that ends
// with the clip. False when there is no clip or no audio system.
bool PlayAtPoint(const Ref<AudioClip>& clip, Vector3 position, float volume = 1);

}  // namespace korvel
