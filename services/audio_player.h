// The sound service of a scene: on creation it loads every audio clip of the resource folder
// "Sounds" into a library keyed by clip name, then plays sounds by that name: one-shots through
// one source, a main loop through another, named extra loops on child objects of their own and
// one delayed loop that counts frame time. Used by the game controller and the pick-up items.
#pragma once

#include <map>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/component_api.h"

namespace korvel {

class AudioPlayer : public Component {
  public:
    // The player of the current scene (the last one created wins).
    static inline Ref<AudioPlayer> Instance;

    Ref<AudioSource> oneShotSoundsSource;          // one-shots; several may overlap
    Ref<AudioSource> loopSoundSource;              // the main loop
    List<Ref<AudioSource>> sources;                // switched together by MuteSounds
    std::map<std::string, Ref<AudioClip>> sounds;  // the library: clip name -> clip

    void OnCreate() override;
    void EveryFrame() override;

    // A clip passed in only names the sound: the library's clip of that name is played.
    void PlaySound(const Ref<AudioClip>& clip);
    // Empty postfix and no delay: the main loop; a postfix: an extra loop of that name;
    // a delay (seconds of frame time): the main loop once the delay has run out.
    void PlayLoopSound(const Ref<AudioClip>& clip, float delay, const std::string& postfix);
    void StopLoopSound(std::string postfix);
    void MuteSounds(bool flag);
    void SetLoopPitch(float value);
    void SetLoopVolume(float value);

    // For tests and tools: the extra loops by postfix, and the pending delayed loop.
    const std::map<std::string, Ref<SceneObject>>& loopObjects() const { return loopObjectsList; }
    float delayedLoopSeconds() const { return delayedLoopPlay; }
    bool delayedLoopPending() const { return canStop; }

    static void Describe(Fields<AudioPlayer>& f);

  private:
    void GetAllSounds();
    void CreateLoopObject(AudioClip& clip, const std::string& postfix);
    void StopDelayedSound();
    void CancelDelayedLoop();
    // The first two steps of PlaySound and PlayLoopSound: the library's clip of the clip's name,
    // or null with the warning written.
    AudioClip* LibraryClip(const Ref<AudioClip>& clip) const;

    float delayedLoopPlay = 0;
    Ref<AudioClip> delayedLoopClip;
    Ref<AudioClip> delayedClip;  // no code reads or writes it
    bool canStop = false;
    std::map<std::string, Ref<SceneObject>> loopObjectsList;
};

}  // namespace korvel
