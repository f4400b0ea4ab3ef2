/*
 * Maps sources onto backend voices. Each source lives in a slot of a vector, and an id finds it
 * only while index and generation both match. Parameter setters change the stored source first and
 * then resend to its voices; ParamsFor is the one place that turns stored state into gain, pitch
 * and position. Voices that end by themselves keep their handles until Update polls the backend,
 * so Update has to run regularly for finished one-off sources to give back their slots.
 */
#include "engine/audio/audio_service.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/engine_error.h"
#include "engine/math/scalar.h"

namespace korvel {

AudioService::AudioService(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) ThrowEngineError("AudioService needs a backend");
    backend_->SetListener(listenerPosition_, Vector3::Forward(), Vector3::Up());
}

AudioService::~AudioService() {
    // The body runs before the members are destroyed, so the backend still exists to stop these
    // voices.
    for (Source& s : sources_) {
        if (s.alive) StopAll(s);
    }
}

AudioSourceId AudioService::CreateSource() {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(sources_.size());
        sources_.emplace_back();
    }
    Source& s = sources_[index];
    // Resetting the slot would put its generation back to 1, and ids of earlier occupants could
    // match again, so the generation is carried over.
    const std::uint32_t generation = s.generation;
    s = Source{};
    s.generation = generation;
    s.alive = true;
    return {index, generation};
}

void AudioService::DestroySource(AudioSourceId id) {
    if (!IsAlive(id)) return;
    Source& s = sources_[id.index];
    StopAll(s);
    s.alive = false;
    s.clip.reset();
    // Old ids go stale here: once index 3, generation 1 is destroyed the slot holds generation 2,
    // so Find rejects the old id even after the slot is reused.
    if (++s.generation == 0) s.generation = 1;  // generation 0 is the null id
    freeSlots_.push_back(id.index);
}

bool AudioService::IsAlive(AudioSourceId id) const {
    return Find(id) != nullptr;
}

std::size_t AudioService::sourceCount() const {
    return static_cast<std::size_t>(
        std::count_if(sources_.begin(), sources_.end(), [](const Source& s) { return s.alive; }));
}

const AudioService::Source* AudioService::Find(AudioSourceId id) const {
    if (id.IsNull() || id.index >= sources_.size()) return nullptr;
    const Source& s = sources_[id.index];
    return s.alive && s.generation == id.generation ? &s : nullptr;
}

const AudioService::Source& AudioService::Checked(AudioSourceId id, const char* operation) const {
    const Source* s = Find(id);
    if (!s) {
        ThrowEngineError(std::string("audio source ") + std::to_string(id.index) + "/" +
                         std::to_string(id.generation) + " used in " + operation + " is destroyed");
    }
    return *s;
}

AudioService::Source& AudioService::Checked(AudioSourceId id, const char* operation) {
    return const_cast<Source&>(std::as_const(*this).Checked(id, operation));
}

// With volume 0.5, scale 0.5, master 0.8 and bus 0.5 the gain is 0.25 × 0.4 = 0.1. A negative
// pitch stays stored in the source and becomes 0 only here. With the listener at x = 10, the
// source at x = 20 and blend 0.25, the voice sits at x = 12.5.
VoiceParams AudioService::ParamsFor(const Source& s, float volumeScale, bool loop) const {
    VoiceParams p;
    p.gain = s.mute ? 0.0f : Clamp01(s.volume * volumeScale) * AudioMix::Gain(s.bus);
    p.pitch = std::max(s.pitch, 0.0f);
    p.loop = loop;
    p.position = listenerPosition_ + (s.position - listenerPosition_) * s.spatialBlend;
    return p;
}

void AudioService::Refresh(const Source& s) {
    if (s.main) backend_->SetVoice(s.main, ParamsFor(s, 1, s.loop));
    // Each one-shot keeps its own scale, and loop stays false so the source's loop flag cannot
    // make it repeat.
    for (const OneShot& o : s.oneShots)
        backend_->SetVoice(o.voice, ParamsFor(s, o.volumeScale, false));
}

void AudioService::StopAll(Source& s) {
    if (s.main) backend_->StopVoice(s.main);
    s.main = 0;
    for (const OneShot& o : s.oneShots) backend_->StopVoice(o.voice);
    s.oneShots.clear();
}

void AudioService::SetClip(AudioSourceId id, ClipRef clip) {
    Source& s = Checked(id, "SetClip");
    // Setting the same clip again leaves it playing. A different one stops only the main voice,
    // not the one-shots, and is not heard until Play.
    if (s.main && s.clip != clip) {
        backend_->StopVoice(s.main);
        s.main = 0;
    }
    s.clip = std::move(clip);
}

const ClipRef& AudioService::clip(AudioSourceId id) const {
    return Checked(id, "clip").clip;
}

void AudioService::SetLoop(AudioSourceId id, bool loop) {
    Source& s = Checked(id, "SetLoop");
    s.loop = loop;
    if (s.main) backend_->SetVoice(s.main, ParamsFor(s, 1, s.loop));
}

bool AudioService::loop(AudioSourceId id) const {
    return Checked(id, "loop").loop;
}

void AudioService::Play(AudioSourceId id) {
    Source& s = Checked(id, "Play");
    // The old handle is about to be overwritten; without this stop the voice could play on with
    // nothing left to stop it.
    if (s.main) backend_->StopVoice(s.main);
    s.main = s.clip ? backend_->StartVoice(s.clip, ParamsFor(s, 1, s.loop)) : 0;
}

void AudioService::PlayOnce(AudioSourceId id, ClipRef clip, float volumeScale) {
    Source& s = Checked(id, "PlayOnce");
    if (!clip) return;
    if (!std::isfinite(volumeScale)) volumeScale = 1;
    volumeScale = Clamp01(volumeScale);
    // The scale is stored with the voice so Refresh can recompute this gain later; a voice that
    // failed to start (0) leaves no entry.
    if (VoiceId v = backend_->StartVoice(clip, ParamsFor(s, volumeScale, false))) {
        s.oneShots.push_back({v, volumeScale});
    }
}

void AudioService::Stop(AudioSourceId id) {
    StopAll(Checked(id, "Stop"));
}

bool AudioService::IsPlaying(AudioSourceId id) const {
    const Source* s = Find(id);
    if (!s) return false;
    // A finished voice keeps its handle until Update, so a non-zero main alone does not prove that
    // it plays.
    if (s->main && backend_->IsVoicePlaying(s->main)) return true;
    return oneShotCount(id) > 0;
}

int AudioService::oneShotCount(AudioSourceId id) const {
    const Source* s = Find(id);
    if (!s) return 0;
    return static_cast<int>(
        std::count_if(s->oneShots.begin(), s->oneShots.end(),
                      [&](const OneShot& o) { return backend_->IsVoicePlaying(o.voice); }));
}

void AudioService::SetMute(AudioSourceId id, bool mute) {
    Source& s = Checked(id, "SetMute");
    s.mute = mute;
    Refresh(s);
}

bool AudioService::mute(AudioSourceId id) const {
    return Checked(id, "mute").mute;
}

void AudioService::SetPitch(AudioSourceId id, float pitch) {
    Source& s = Checked(id, "SetPitch");
    // The id is checked first, so a stale one raises an error even when the value would be
    // ignored.
    if (!std::isfinite(pitch)) return;
    s.pitch = pitch;
    Refresh(s);
}

float AudioService::pitch(AudioSourceId id) const {
    return Checked(id, "pitch").pitch;
}

void AudioService::SetVolume(AudioSourceId id, float volume) {
    Source& s = Checked(id, "SetVolume");
    if (!std::isfinite(volume)) return;
    s.volume = Clamp01(volume);
    Refresh(s);
}

float AudioService::volume(AudioSourceId id) const {
    return Checked(id, "volume").volume;
}

void AudioService::SetSpatialBlend(AudioSourceId id, float blend) {
    Source& s = Checked(id, "SetSpatialBlend");
    if (!std::isfinite(blend)) return;
    s.spatialBlend = Clamp01(blend);
    Refresh(s);
}

float AudioService::spatialBlend(AudioSourceId id) const {
    return Checked(id, "spatialBlend").spatialBlend;
}

void AudioService::SetPosition(AudioSourceId id, Vector3 position) {
    Source& s = Checked(id, "SetPosition");
    s.position = position;
    Refresh(s);
}

Vector3 AudioService::position(AudioSourceId id) const {
    return Checked(id, "position").position;
}

void AudioService::SetListener(Vector3 position, const Quaternion& rotation) {
    listenerPosition_ = position;
    backend_->SetListener(position, rotation * Vector3::Forward(), rotation * Vector3::Up());
    // Sources that are not fully positional sit relative to the listener and follow it.
    for (const Source& s : sources_) {
        // At blend 1 the listener cancels out of the position in ParamsFor, so those voices need
        // no update.
        if (s.alive && s.spatialBlend < 1) Refresh(s);
    }
}

AudioSourceId AudioService::PlayAtPoint(ClipRef clip, Vector3 position, float volume) {
    if (!clip) return {};
    AudioSourceId id = CreateSource();
    // Taken after CreateSource, which may move the vector's elements; it stays valid through Play,
    // which adds no sources.
    Source& s = sources_[id.index];
    s.oneOff = true;
    s.clip = std::move(clip);
    s.spatialBlend = 1;
    s.position = position;
    s.volume = std::isfinite(volume) ? Clamp01(volume) : 1.0f;
    Play(id);
    if (!s.main) DestroySource(id);  // the backend could not start it
    return id;
}

void AudioService::SetBus(AudioSourceId id, AudioBus bus) {
    Source& s = Checked(id, "SetBus");
    s.bus = bus;
    Refresh(s);
}

AudioBus AudioService::bus(AudioSourceId id) const {
    return Checked(id, "bus").bus;
}

void AudioService::Update(float dt) {
    // The service compares with the version it last saw, so several settings between two updates
    // cost one refresh.
    if (mixVersion_ != AudioMix::version()) {
        mixVersion_ = AudioMix::version();
        for (const Source& s : sources_)
            if (s.alive) Refresh(s);
    }
    // Time moves first, so a voice that ends within this dt can be collected in the same pass.
    backend_->Advance(dt);
    for (std::uint32_t i = 0; i < sources_.size(); ++i) {
        Source& s = sources_[i];
        if (!s.alive) continue;
        if (s.main && !backend_->IsVoicePlaying(s.main)) {
            backend_->StopVoice(s.main);
            s.main = 0;
        }
        std::erase_if(s.oneShots, [&](const OneShot& o) {
            if (backend_->IsVoicePlaying(o.voice)) return false;
            backend_->StopVoice(o.voice);
            return true;
        });
        // Only one-offs are destroyed when silent; other sources stay for later plays. Destroying
        // never shrinks the vector, so the index loop stays valid.
        if (s.oneOff && !s.main && s.oneShots.empty()) DestroySource({i, s.generation});
    }
}

}  // namespace korvel
