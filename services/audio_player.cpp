/*
 * Loads the clips of the Sounds folder into a map by name and plays them in three ways: one-shots,
 * a single main loop on loopSoundSource, and extra loops on objects of their own, keyed by
 * postfix. PlaySound and PlayLoopSound both resolve their clip through LibraryClip first. A
 * delayed loop is only noted down; EveryFrame counts it down and starts it through PlayLoopSound.
 */
#include "services/audio_player.h"

namespace korvel {

namespace {
constexpr const char* kLoopObjectPrefix = "LoopSoundObject_";
}  // namespace

void AudioPlayer::OnCreate() {
    PublishInstance(Instance, *this);
    GetAllSounds();
}

void AudioPlayer::GetAllSounds() {
    std::vector<AudioClip*> clips = Resources::LoadAll<AudioClip>("Sounds");
    if (clips.empty()) {
        Log::Warning("Can't find sounds in dir _assets/Resources/Sounds_!");
        return;
    }
    // The resource layer names each file once per folder, so every name is entered once.
    for (AudioClip* clip : clips) sounds.emplace(clip->name(), clip);
}

// The argument serves only for its name: what plays is the library's clip of that name, and null,
// after a warning, tells the caller to play nothing.
AudioClip* AudioPlayer::LibraryClip(const Ref<AudioClip>& clip) const {
    if (!clip) {
        Log::Warning("Audioclip not attached to script");
        return nullptr;
    }
    auto it = sounds.find(clip->name());
    if (it == sounds.end() || !it->second) {
        Log::Warning("Can't find audioclip with name : " + clip->name());
        return nullptr;
    }
    return it->second.get();
}

void AudioPlayer::PlaySound(const Ref<AudioClip>& clip) {
    AudioClip* sound = LibraryClip(clip);
    if (!sound) return;
    oneShotSoundsSource->PlayOnce(sound);
}

void AudioPlayer::PlayLoopSound(const Ref<AudioClip>& clip, float delay,
                                const std::string& postfix) {
    AudioClip* sound = LibraryClip(clip);
    if (!sound) return;
    if (delay != 0) {
        // A delayed loop always starts as the main loop; a new schedule replaces a pending one.
        delayedLoopClip = clip;
        delayedLoopPlay = delay;
        canStop = true;
        return;
    }
    if (!postfix.empty()) {
        CreateLoopObject(*sound, postfix);
        return;
    }
    if (loopSoundSource->isPlaying()) return;  // the running main loop goes on
    loopSoundSource->clip = sound;
    loopSoundSource->loop = true;
    loopSoundSource->Play();
}

void AudioPlayer::EveryFrame() {
    // canStop stays set after the loop has started, so the remaining time is what ends the
    // countdown. A delay of 0.5 with frames of 0.2 runs 0.3, 0.1, -0.1 and starts on the third
    // frame.
    if (!(delayedLoopPlay > 0 && canStop)) return;
    delayedLoopPlay -= Time::frameTime();
    if (delayedLoopPlay <= 0) {
        // Zeroed before the call so the loop starts once; the 0 passed below takes PlayLoopSound's
        // immediate path.
        delayedLoopPlay = 0;
        PlayLoopSound(delayedLoopClip, 0, "");
    }
}

void AudioPlayer::CreateLoopObject(AudioClip& clip, const std::string& postfix) {
    // One object per postfix: while the loop of a postfix still runs, a repeated start keeps
    // it instead of leaving an object behind that nothing could stop.
    if (auto it = loopObjectsList.find(postfix); it != loopObjectsList.end() && it->second) return;
    SceneObject& loopObject = object().scene().CreateObject(kLoopObjectPrefix + postfix, &object());
    AudioSource& source = loopObject.AddComponent<AudioSource>();
    source.clip = clip;
    source.loop = true;
    source.Play();
    // Assignment, not insertion, because a dead reference may still sit under this postfix.
    loopObjectsList[postfix] = &loopObject;
}

void AudioPlayer::CancelDelayedLoop() {
    delayedLoopClip = nullptr;
    canStop = false;
    delayedLoopPlay = 0;
}

// An empty postfix means the main loop, together with a start still pending; otherwise only that
// postfix's object goes.
void AudioPlayer::StopLoopSound(std::string postfix) {
    if (postfix.empty()) {
        loopSoundSource->Stop();
        loopSoundSource->loop = false;
        loopSoundSource->clip = nullptr;
        if (canStop) CancelDelayedLoop();
        return;
    }
    auto it = loopObjectsList.find(postfix);
    if (it == loopObjectsList.end()) return;
    if (SceneObject* loopObject = it->second.get()) object().scene().Destroy(*loopObject);
    // Erased even if the object is already gone, so no dead entry stays behind.
    loopObjectsList.erase(it);
}

// Drops a pending start but leaves a main loop that is already playing alone.
void AudioPlayer::StopDelayedSound() {
    if (canStop) CancelDelayedLoop();
}

void AudioPlayer::MuteSounds(bool flag) {
    for (const Ref<AudioSource>& source : sources) source->mute = flag;
}

void AudioPlayer::SetLoopPitch(float value) {
    loopSoundSource->pitch = value;
}

void AudioPlayer::SetLoopVolume(float value) {
    loopSoundSource->volume = value;
    // The extra loops follow the volume too, while SetLoopPitch touches the main loop alone;
    // entries whose object is gone are skipped.
    for (const auto& [postfix, loopObject] : loopObjectsList) {
        if (loopObject) loopObject->RequireComponent<AudioSource>().volume = value;
    }
}

void AudioPlayer::Describe(Fields<AudioPlayer>& f) {
    f.Field("oneShotSoundsSource", &AudioPlayer::oneShotSoundsSource)
        .Field("loopSoundSource", &AudioPlayer::loopSoundSource)
        .Field("sources", &AudioPlayer::sources)
        .Operation("StopLoopSound", &AudioPlayer::StopLoopSound)
        .Operation("MuteSounds", &AudioPlayer::MuteSounds)
        .Operation("SetLoopPitch", &AudioPlayer::SetLoopPitch)
        .Operation("SetLoopVolume", &AudioPlayer::SetLoopVolume);
}

}  // namespace korvel
