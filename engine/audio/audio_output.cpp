#include "engine/audio/audio_output.h"

#include "engine/audio/headless_audio_backend.h"
#include "engine/audio/openal_audio_backend.h"
#include "engine/core/log.h"

namespace korvel {

std::unique_ptr<AudioBackend> CreateAudioBackend(AudioOutput output) {
    if (output != AudioOutput::Headless) {
        std::string failure;
        auto backend = OpenOpenAlBackend(
            output == AudioOutput::Null ? OpenAlOutput::Null : OpenAlOutput::Default, &failure);
        if (backend) return backend;
        // One line at the console; the libraries' own account is in the log file.
        Log::Warning("No audio output (" + failure + "); sound runs silent");
    }
    return std::make_unique<HeadlessAudioBackend>();
}

}  // namespace korvel
