/*
 * Feeds the clip loader files written through libsndfile into a scratch folder, then checks
 * decoded samples, error reports and the clips a folder yields. A file that cannot be read gives a
 * null clip and an error text when loaded alone, whereas in a folder it costs one warning and the
 * other clips still load.
 */
#include "engine/audio/clip_loader.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <fstream>

#include "engine/core/log.h"
#include "tests/engine/audio/audio_test_support.h"

namespace korvel {
namespace {

// Writes interleaved float samples through libsndfile in the given container and encoding.
void WriteSound(const std::filesystem::path& file, int format, int channels, int rate,
                const std::vector<float>& samples) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    // For writing, libsndfile needs channels, rate and format filled in before the file is opened;
    // the rest stays zero.
    info.format = format;
    SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_NE(sf, nullptr) << sf_strerror(nullptr);
    // The call counts frames, not samples: one frame holds a sample for each channel, so the size
    // is divided by the channels.
    EXPECT_EQ(
        sf_writef_float(sf, samples.data(), static_cast<sf_count_t>(samples.size()) / channels),
        static_cast<sf_count_t>(samples.size()) / channels);
    // Closing completes the file, which the tests read back right after this returns.
    sf_close(sf);
}

std::vector<float> Sine(int frames, int channels, int rate, double hz) {
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            // Each channel of a frame gets the same value, so a stereo file carries one tone on
            // both sides.
            out.push_back(static_cast<float>(0.5 * std::sin(2 * M_PI * hz * i / rate)));
        }
    }
    return out;
}

TEST(ClipLoader, ReadsA16BitWavWithItsFormatAndSamples) {
    test::ScratchFolder dir;
    WriteSound(dir / "Tick.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050,
               {0.0f, 0.5f, -0.5f, 0.25f});
    std::string error;
    ClipRef clip = LoadAudioClip(dir / "Tick.wav", &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->name, "Tick");
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->sampleRate, 22050);
    EXPECT_EQ(clip->frames(), 4);
    EXPECT_DOUBLE_EQ(clip->length(), 4.0 / 22050);
    // Full scale is 32768, so 0.5 becomes 16384 and 0.25 becomes 8192.
    EXPECT_EQ(clip->samples, (std::vector<std::int16_t>{0, 16384, -16384, 8192}));
}

TEST(ClipLoader, ReadsAStereoOggVorbisFile) {
    test::ScratchFolder dir;
    const int rate = 44100, frames = 44100 / 2;
    WriteSound(dir / "music.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, rate,
               Sine(frames, 2, rate, 440));
    std::string error;
    ClipRef clip = LoadAudioClip(dir / "music.ogg", &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->name, "music");
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->sampleRate, rate);
    // Vorbis alters the sample values but not their number: 22050 frames at 44100 per second are
    // still exactly half a second.
    EXPECT_EQ(clip->frames(), frames);
    EXPECT_NEAR(clip->length(), 0.5, 1e-9);
    // Lossy, but the tone's level survives: RMS of a 0.5 sine is 0.354 of full scale.
    double sum = 0;
    for (std::int16_t s : clip->samples) sum += (s / 32768.0) * (s / 32768.0);
    // Both channels can go into one sum because they carry the same tone. The tolerance leaves
    // room for the coding loss.
    EXPECT_NEAR(std::sqrt(sum / static_cast<double>(clip->samples.size())), 0.354, 0.02);
}

TEST(ClipLoader, ReportsWhyAFileCannotBeRead) {
    test::ScratchFolder dir;
    std::string error;
    EXPECT_EQ(LoadAudioClip(dir / "absent.wav", &error), nullptr);
    // Only the presence of a reason is checked, not its wording.
    EXPECT_FALSE(error.empty());
}

TEST(ClipLoader, FolderGivesItsClipsSortedAndSkipsBadFilesWithAWarning) {
    test::ScratchFolder dir;
    // Written out of alphabetical order, so that the sorted result cannot come from the order of
    // creation.
    WriteSound(dir / "b_horn.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050,
               Sine(100, 1, 22050, 440));
    WriteSound(dir / "a_tick.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 22050,
               Sine(2205, 1, 22050, 440));
    // The upper-case extension has to be accepted too.
    WriteSound(dir / "c_chime.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050,
               Sine(10, 1, 22050, 440));
    // A readable file, but with three channels, which the loader refuses.
    WriteSound(dir / "surround.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 3, 22050,
               Sine(10, 3, 22050, 440));
    std::ofstream(dir / "corrupt.wav") << "RIFF but not really a wave file";
    std::ofstream(dir / "notes.txt") << "not a sound";
    std::filesystem::create_directory(dir / "nested");
    // A good clip one level down; it is missing from the result because subfolders are not
    // searched.
    WriteSound(dir / "nested" / "deeper.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050,
               Sine(10, 1, 22050, 440));

    LogCapture log;
    std::vector<ClipRef> clips = LoadAudioClips(dir.path());
    std::vector<std::string> names;
    for (const ClipRef& c : clips) names.push_back(c->name);
    EXPECT_EQ(names, (std::vector<std::string>{"a_tick", "b_horn", "c_chime"}));

    // ASSERT, since the next lines index both entries. The text file is not among them: it is
    // passed over silently.
    ASSERT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_NE(log.lines[0].text.find("corrupt.wav"), std::string::npos) << log.lines[0].text;
    EXPECT_NE(log.lines[1].text.find("surround.wav"), std::string::npos) << log.lines[1].text;
    EXPECT_NE(log.lines[1].text.find("3 channels"), std::string::npos) << log.lines[1].text;
}

TEST(ClipLoader, MissingFolderGivesNoClipsAndNoLog) {
    test::ScratchFolder dir;
    LogCapture log;
    // A folder that does not exist counts as one without clips, not as an error.
    EXPECT_TRUE(LoadAudioClips(dir / "Sounds").empty());
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace korvel
