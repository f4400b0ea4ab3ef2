// The audio service: sources addressed by AudioSourceId, one listener, one-off sounds at a
// point, over a backend chosen at start-up (OpenAL Soft or headless). An audio-source component
// owns one source and a listener component feeds the listener, one to one.
//
// A source has a main clip (Play restarts it, looping when its loop flag is on) and any number
// of one-shots played on top (PlayOnce: they overlap and never stop the main clip). Volume,
// mute, pitch, spatial blend and position apply to everything the source plays.
// Per-source calls raise an EngineError for a stale or null id, as the engine's other checked
// accessors do; IsAlive, IsPlaying and oneShotCount answer false or 0 for one and DestroySource
// ignores it. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_mix.h"
#include "engine/audio/audio_source_id.h"
#include "engine/math/quaternion.h"

namespace korvel {

class AudioService {
  public:
    explicit AudioService(std::unique_ptr<AudioBackend> backend);
    ~AudioService();
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    std::string_view backendName() const { return backend_->name(); }
    AudioBackend& backend() { return *backend_; }

    // A new source: no clip, loop off, volume 1, pitch 1, not muted, spatial blend 0 (heard
    // without position), at the origin.
    AudioSourceId CreateSource();
    // Stops what the source plays and frees its id; a stale id is ignored.
    void DestroySource(AudioSourceId id);
    bool IsAlive(AudioSourceId id) const;
    std::size_t sourceCount() const;  // live sources, one-off sounds included

    // Replacing the clip stops the main clip if it was playing another one.
    void SetClip(AudioSourceId id, ClipRef clip);
    const ClipRef& clip(AudioSourceId id) const;
    // Applies at once, also to a main clip already playing.
    void SetLoop(AudioSourceId id, bool loop);
    bool loop(AudioSourceId id) const;

    // Starts the main clip from its beginning (restarting it if it plays); without a clip
    // nothing plays.
    void Play(AudioSourceId id);
    // Plays `clip` once on top of whatever the source plays, at volume × volumeScale.
    void PlayOnce(AudioSourceId id, ClipRef clip, float volumeScale = 1);
    // Stops the main clip and every one-shot.
    void Stop(AudioSourceId id);
    // The main clip or a one-shot is playing (muted sources play on, silently).
    bool IsPlaying(AudioSourceId id) const;
    // One-shots of the source still playing.
    int oneShotCount(AudioSourceId id) const;

    void SetMute(AudioSourceId id, bool mute);
    bool mute(AudioSourceId id) const;
    // Playback-rate factor: 2 plays an octave higher in half the time. Negative values play
    // nothing forward and count as 0; values that are not finite are ignored.
    void SetPitch(AudioSourceId id, float pitch);
    float pitch(AudioSourceId id) const;
    // 0..1, limited to that range; values that are not finite are ignored.
    void SetVolume(AudioSourceId id, float volume);
    float volume(AudioSourceId id) const;
    // 0: heard without position (as if at the listener); 1: fully positional; in between the
    // sound sits that fraction of the way from the listener to the source. Limited to 0..1.
    void SetSpatialBlend(AudioSourceId id, float blend);
    float spatialBlend(AudioSourceId id) const;
    // The volume bus the source plays on (default effects), see AudioMix.
    void SetBus(AudioSourceId id, AudioBus bus);
    AudioBus bus(AudioSourceId id) const;
    // World position (metres, the engine's frame).
    void SetPosition(AudioSourceId id, Vector3 position);
    Vector3 position(AudioSourceId id) const;

    // The listener's placement: position and rotation (forward is the rotated +z, up the rotated
    // +y).
    void SetListener(Vector3 position, const Quaternion& rotation);
    Vector3 listenerPosition() const { return listenerPosition_; }

    // Plays `clip` once at a world position, fully positional, on a source of its own that is
    // destroyed when the clip has played (its id then turns stale). Null id without a clip.
    AudioSourceId PlayAtPoint(ClipRef clip, Vector3 position, float volume = 1);

    // Once per frame: advances the backend by `dt` (unscaled seconds), forgets finished voices
    // and destroys finished one-off sources.
    void Update(float dt);

  private:
    struct OneShot {
        VoiceId voice = 0;
        float volumeScale = 1;
    };
    struct Source {
        std::uint32_t generation = 1;
        bool alive = false;
        bool oneOff = false;  // made by PlayAtPoint: destroyed once silent
        ClipRef clip;
        bool loop = false;
        bool mute = false;
        float pitch = 1;
        float volume = 1;
        float spatialBlend = 0;
        AudioBus bus = AudioBus::Effects;
        Vector3 position;
        VoiceId main = 0;
        std::vector<OneShot> oneShots;
    };

    Source& Checked(AudioSourceId id, const char* operation);
    const Source& Checked(AudioSourceId id, const char* operation) const;
    const Source* Find(AudioSourceId id) const;
    VoiceParams ParamsFor(const Source& s, float volumeScale, bool loop) const;
    // Sends the source's current parameters to all of its voices.
    void Refresh(const Source& s);
    void StopAll(Source& s);

    std::unique_ptr<AudioBackend> backend_;
    std::vector<Source> sources_;
    std::vector<std::uint32_t> freeSlots_;
    Vector3 listenerPosition_;
    std::uint64_t mixVersion_ = AudioMix::version();
};

}  // namespace korvel
