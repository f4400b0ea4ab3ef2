#include "engine/audio/audio_output.h"

#include "engine/audio/headless_audio_backend.h"
#include "engine/audio/openal_audio_backend.h"
#include "engine/core/log.h"

namespace korvel {

std::unique_ptr<AudioBackend> CreateAudioBackend(AudioOutput output) {
    if (output != AudioOutput::Headless) {
        auto backend = OpenOpenAlBackend(output == AudioOutput::Null ? OpenAlOutput::Null
                                                                     : OpenAlOutput::Default);
        if (backend) return backend;
        Log::Warning("No audio output; sound runs headless");
    }
    return std::make_unique<HeadlessAudioBackend>();
}

}  // namespace korvel
