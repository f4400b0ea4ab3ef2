#include "engine/audio/audio_clip.h"

#include "engine/audio/clip_loader.h"
#include "engine/resources/resources.h"

namespace korvel {

AudioClip::AudioClip(ClipRef samples) : samples_(std::move(samples)) {
    if (samples_) SetName(samples_->name);
}

void RegisterAudioClipKind() {
    Resources::RegisterKind(
        typeid(AudioClip), {".wav", ".ogg", ".WAV", ".OGG"},
        [](const std::filesystem::path& file, std::string&) -> std::unique_ptr<Asset> {
            // A file that does not decode is reported by the caller.
            ClipRef samples = LoadAudioClip(file);
            if (!samples) return nullptr;
            return std::make_unique<AudioClip>(std::move(samples));
        });
}

}  // namespace korvel
