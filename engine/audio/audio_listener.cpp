/*
 * Registers the listener with the audio system, if there is one, when enabled.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"

namespace korvel {

void AudioListener::OnEnabled() {
    if (AudioSystem* system = AudioSystem::Find()) system->Track(*this);
}

}  // namespace korvel
