// AudioSystem: the engine's audio service in the frame. It owns the AudioService (OpenAL Soft or
// headless), and at the end of every frame sends the audio sources' fields and positions and
// the listener's placement to it, then advances it by the unscaled frame time (sound plays on
// while the time scale is 0). Components reach it through AudioSystem::Find().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/audio/audio_service.h"
#include "engine/scene/engine_system.h"
#include "engine/scene/ref.h"

namespace korvel {

class AudioListener;
class AudioSource;
class Engine;
class HeadlessAudioBackend;

// A sound started during the run (kept for --dump): the frame (numbered as input timelines
// number them: 0 is the first, -1 the scene load before it), the clip by its resource path,
// the path of the object that played it (empty for PlayAtPoint), and how it started.
struct SoundStart {
    std::int64_t frame = 0;
    std::string clip;
    std::string source;
    float volume = 1;  // a one-shot's: the source's volume times its scale
    float pitch = 1;
    bool loop = false;
    bool mute = false;
};

class AudioSystem final : public EngineSystem {
  public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);

    AudioService& service() { return *service_; }
    const std::shared_ptr<AudioService>& sharedService() const { return service_; }
    // The headless backend when the service runs on it (tests read the voices back), else null.
    HeadlessAudioBackend* headless() const;

    // Sources and listeners announce themselves; destroyed ones are forgotten by themselves.
    void Track(AudioSource& source);
    void Track(AudioListener& listener);

    void EndFrame(Scene& scene, float unscaledDt) override;

    // The sounds started so far, in order; past kMaxSoundStarts only counted.
    static constexpr std::size_t kMaxSoundStarts = 10000;
    void NoteStart(SoundStart start);
    const std::vector<SoundStart>& soundStarts() const { return starts_; }
    std::int64_t soundStartsNotKept() const { return startsNotKept_; }

    // The audio system of the current engine, or null when there is none (sounds are silent).
    static AudioSystem* Find();

  private:
    std::shared_ptr<AudioService> service_;
    std::vector<Ref<AudioSource>> sources_;
    std::vector<Ref<AudioListener>> listeners_;
    std::vector<SoundStart> starts_;
    std::int64_t startsNotKept_ = 0;
};

// Registers AudioSource and AudioListener as component types (once per process).
void RegisterAudioComponents();

// Start-up of the audio layer: registers the AudioClip resource kind and the components and
// adds an audio system on `output` to the engine (headless runs and tests pass Headless).
AudioSystem& InstallAudioSystem(Engine& engine, AudioOutput output);

}  // namespace korvel
