// Loading audio clips from WAV and OGG (Vorbis) files through libsndfile: one file by path, or
// every clip directly in a folder. The resource layer and the sound library use these.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/clip_samples.h"

namespace korvel {

// The clip in `file`, named after the file without its extension; null when the file cannot
// be read or decoded, with the reason in *error when given. Logs nothing.
ClipRef LoadAudioClip(const std::filesystem::path& file, std::string* error = nullptr);

// Every .wav and .ogg file directly in `folder`, sorted by file name. A missing folder gives an
// empty list; a file that cannot be read is skipped with a warning that names it.
std::vector<ClipRef> LoadAudioClips(const std::filesystem::path& folder);

// Whether the loader reads files with this extension (".wav", ".ogg", any case).
bool IsAudioClipFile(const std::filesystem::path& file);

}  // namespace korvel
