/*
 * Turns the component's plain fields into calls on the audio service. The slot creates a service
 * source on the first Play or PlayOnce and has the audio system track the component. Push then
 * compares the fields with what the slot last sent and passes on the differences, before each
 * start and again in Sync. Stop, Sync and the queries work only on an existing source and never
 * create one.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_system.h"
#include "engine/core/time.h"
#include "engine/scene/scene_object.h"

namespace korvel {

namespace {
std::string ClipName(const AudioClip& clip) {
    return clip.path().empty() ? clip.name() : clip.path();
}

// Frames as input timelines number them: 0 is the first, -1 the scene load before it.
void NoteStart(const AudioClip& clip, const std::string& source, float volume, float pitch,
               bool loop, bool mute) {
    if (AudioSystem* system = AudioSystem::Find())
        system->NoteStart(
            {Time::frameCount() - 1, ClipName(clip), source, volume, pitch, loop, mute});
}
}  // namespace

// The raw pointer does not keep the service alive, so use it at once and do not store it.
AudioService* AudioSource::Slot::service() const {
    if (!id_) return nullptr;
    return service_.lock().get();
}

AudioService* AudioSource::Slot::Acquire(AudioSource& owner) {
    // A source whose audio system is gone fails this test, and a new one is made in the current
    // system.
    if (AudioService* s = service(); s && s->IsAlive(id_)) return s;
    id_ = {};
    AudioSystem* system = AudioSystem::Find();
    if (!system) return nullptr;
    AudioService& s = system->service();
    service_ = system->sharedService();
    id_ = s.CreateSource();
    // Remember the new source's defaults, so the first push sends only the fields that differ.
    clip.reset();
    loop = s.loop(id_);
    mute = s.mute(id_);
    pitch = s.pitch(id_);
    volume = s.volume(id_);
    spatialBlend = s.spatialBlend(id_);
    position = s.position(id_);
    system->Track(owner);
    return &s;
}

void AudioSource::Slot::Release() {
    if (AudioService* s = service()) s->DestroySource(id_);
    id_ = {};
    service_.reset();
}

void AudioSource::Push(AudioService& s) {
    const AudioSourceId id = slot_.id();
    ClipRef want = clip ? clip->samples() : nullptr;
    // Each assignment updates the copy as it sends: volume going from 1 to 0.5 calls SetVolume
    // once, and the next Push finds the two equal.
    if (want != slot_.clip) s.SetClip(id, slot_.clip = want);
    if (loop != slot_.loop) s.SetLoop(id, slot_.loop = loop);
    if (mute != slot_.mute) s.SetMute(id, slot_.mute = mute);
    if (pitch != slot_.pitch) s.SetPitch(id, slot_.pitch = pitch);
    if (volume != slot_.volume) s.SetVolume(id, slot_.volume = volume);
    if (spatialBlend != slot_.spatialBlend)
        s.SetSpatialBlend(id, slot_.spatialBlend = spatialBlend);
    if (music != slot_.music)
        s.SetBus(id, (slot_.music = music) ? AudioBus::Music : AudioBus::Effects);
    if (SceneObject* o = objectOrNull()) {
        const Vector3 at = o->placement().position();
        if (at != slot_.position) s.SetPosition(id, slot_.position = at);
    }
}

// Does not acquire, so a component that has never played gets no service source.
void AudioSource::Sync() {
    if (AudioService* s = slot_.service(); s && s->IsAlive(slot_.id())) Push(*s);
}

void AudioSource::Play() {
    if (AudioService* s = slot_.Acquire(*this)) {
        // The service plays the clip it was last given, so a newly assigned clip has to be pushed
        // first.
        Push(*s);
        s->Play(slot_.id());
        if (clip && clip->samples()) NoteStart(*clip, object().path(), volume, pitch, loop, mute);
    }
}

void AudioSource::PlayOnce(const Ref<AudioClip>& oneShot, float volumeScale) {
    // Returns before Acquire, so an empty one-shot creates no source.
    if (!oneShot || !oneShot->samples()) return;
    if (AudioService* s = slot_.Acquire(*this)) {
        Push(*s);
        s->PlayOnce(slot_.id(), oneShot->samples(), volumeScale);
        NoteStart(*oneShot, object().path(), volume * volumeScale, pitch, false, mute);
    }
}

void AudioSource::Stop() {
    // Without the IsAlive check the service would raise an error for a stale id.
    if (AudioService* s = slot_.service(); s && s->IsAlive(slot_.id())) s->Stop(slot_.id());
}

bool AudioSource::isPlaying() const {
    AudioService* s = slot_.service();
    return s && s->IsPlaying(slot_.id());
}

int AudioSource::oneShotCount() const {
    AudioService* s = slot_.service();
    return s ? s->oneShotCount(slot_.id()) : 0;
}

void AudioSource::OnEnabled() {
    if (playOnEnable) Play();
}

void AudioSource::OnDisabled() {
    // The slot keeps its service source, so enabling again can reuse it.
    Stop();
}

void AudioSource::Describe(Fields<AudioSource>& f) {
    f.Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("pitch", &AudioSource::pitch)
        .Field("volume", &AudioSource::volume)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("playOnEnable", &AudioSource::playOnEnable)
        .Field("music", &AudioSource::music)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop);
}

bool PlayAtPoint(const Ref<AudioClip>& clip, Vector3 position, float volume) {
    if (!clip || !clip->samples()) return false;
    AudioSystem* system = AudioSystem::Find();
    if (!system) return false;
    if (!system->service().PlayAtPoint(clip->samples(), position, volume)) return false;
    // No component owns this sound, so its source path is empty; pitch 1, no loop and no mute
    // match the service source's defaults.
    NoteStart(*clip, "", volume, 1, false, false);
    return true;
}

}  // namespace korvel
