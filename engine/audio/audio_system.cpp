/*
 * Feeds the audio service once a frame from the sources and listeners that announced themselves
 * through Track. EndFrame drops references to destroyed components, passes on the placement of one
 * listener, lets the remaining sources sync, and only then advances the service, so the update
 * works with this frame's values. Sound starts are recorded apart from that, up to a fixed cap.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/headless_audio_backend.h"
#include "engine/scene/component_types.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_object.h"

namespace korvel {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : service_(std::make_shared<AudioService>(std::move(backend))) {}

HeadlessAudioBackend* AudioSystem::headless() const {
    return dynamic_cast<HeadlessAudioBackend*>(&service_->backend());
}

void AudioSystem::Track(AudioSource& source) {
    Ref<AudioSource> ref(source);
    if (std::find(sources_.begin(), sources_.end(), ref) == sources_.end()) sources_.push_back(ref);
}

void AudioSystem::Track(AudioListener& listener) {
    Ref<AudioListener> ref(listener);
    // Erasing first keeps one entry per listener and moves one that announces itself again to the
    // back, where EndFrame looks first.
    std::erase(listeners_, ref);
    listeners_.push_back(ref);  // the one that came alive last hears
}

void AudioSystem::EndFrame(Scene& /*scene*/, float unscaledDt) {
    // Must run before the loop below, which dereferences every entry without a check.
    std::erase_if(listeners_, [](const Ref<AudioListener>& l) { return !l; });
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
        AudioListener* l = it->get();
        // A disabled listener gives way to the one tracked before it; when none is active,
        // SetListener is not called this frame.
        if (!l->isActiveAndEnabled()) continue;
        const Placement& p = l->placement();
        service_->SetListener(p.position(), p.rotation());
        break;
    }
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
    for (const Ref<AudioSource>& s : sources_) s->Sync();
    service_->Update(unscaledDt);
}

void AudioSystem::NoteStart(SoundStart start) {
    if (starts_.size() < kMaxSoundStarts)
        starts_.push_back(std::move(start));
    else
        ++startsNotKept_;
}

AudioSystem* AudioSystem::Find() {
    if (!Engine::HasCurrent()) return nullptr;
    return Engine::Current().FindSystem<AudioSystem>();
}

void RegisterAudioComponents() {
    ComponentTypes::Register<AudioSource>("AudioSource");
    ComponentTypes::Register<AudioListener>("AudioListener");
}

AudioSystem& InstallAudioSystem(Engine& engine, AudioOutput output) {
    RegisterAudioClipKind();
    RegisterAudioComponents();
    auto system = std::make_unique<AudioSystem>(CreateAudioBackend(output));
    // Taken before the move empties `system`; the object keeps its address.
    AudioSystem& ref = *system;
    engine.AddSystem(std::move(system));
    return ref;
}

}  // namespace korvel
