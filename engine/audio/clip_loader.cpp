/*
 * Decodes sound files into 16-bit interleaved samples held in a shared, read-only clip.
 * LoadAudioClip handles one file and reports failure through its return value and an optional
 * reason; LoadAudioClips picks the matching files of a folder, sorts them, loads each through
 * LoadAudioClip and logs the reasons for those it skips.
 */
#include "engine/audio/clip_loader.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <system_error>

#include "engine/core/log.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

// Closes the libsndfile handle on every path out of LoadAudioClip.
struct SndFile {
    SNDFILE* handle = nullptr;
    ~SndFile() {
        if (handle) sf_close(handle);
    }
};

ClipRef Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return nullptr;
}

}  // namespace

bool IsAudioClipFile(const fs::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".wav" || ext == ".ogg";
}

ClipRef LoadAudioClip(const fs::path& file, std::string* error) {
    SF_INFO info{};
    SndFile sf;
    sf.handle = sf_open(file.c_str(), SFM_READ, &info);
    // With no handle to ask, sf_strerror(nullptr) gives the reason of the failed open.
    if (!sf.handle) return Fail(error, sf_strerror(nullptr));
    if (info.channels < 1 || info.channels > 2) {
        return Fail(error, std::to_string(info.channels) +
                               " channels; only mono and stereo clips are supported");
    }
    if (info.samplerate <= 0) return Fail(error, "no sample rate");

    auto clip = std::make_shared<ClipSamples>();
    clip->name = file.stem().string();
    clip->channels = info.channels;
    clip->sampleRate = info.samplerate;
    // The frame count of compressed files is an estimate: read in blocks until the end.
    constexpr sf_count_t kBlock = 4096;
    std::vector<std::int16_t>& samples = clip->samples;
    // Only a hint that saves reallocations; a negative frame count is raised to 0 before the cast
    // to an unsigned size.
    samples.reserve(static_cast<std::size_t>(std::max<sf_count_t>(info.frames, 0)) *
                    static_cast<std::size_t>(info.channels));
    std::vector<std::int16_t> block(static_cast<std::size_t>(kBlock * info.channels));
    for (;;) {
        sf_count_t got = sf_readf_short(sf.handle, block.data(), kBlock);
        if (got <= 0) break;
        // libsndfile counts frames here, not values: 100 stereo frames append 200 samples.
        samples.insert(samples.end(), block.begin(), block.begin() + got * info.channels);
    }
    // A read that returns 0 may mean the end or a decoding error, so the loop cannot tell them
    // apart; a clip cut short by an error is discarded here.
    if (sf_error(sf.handle) != SF_ERR_NO_ERROR) return Fail(error, sf_strerror(sf.handle));
    return clip;
}

std::vector<ClipRef> LoadAudioClips(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    // The error_code overloads do not throw: a missing folder ends the loop at once, and a failed
    // step ends it with the files found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && IsAudioClipFile(it->path())) files.push_back(it->path());
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });

    std::vector<ClipRef> clips;
    for (const fs::path& file : files) {
        std::string error;
        if (ClipRef clip = LoadAudioClip(file, &error)) {
            clips.push_back(std::move(clip));
        } else {
            Log::Warning("Skipping audio clip " + file.string() + ": " + error);
        }
    }
    return clips;
}

}  // namespace korvel
