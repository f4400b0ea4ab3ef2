// The OpenAL Soft backend, run for real: through the null driver (what CI has) and through the
// wave-file driver, whose recording is checked sample by sample.
//
// OpenAL Soft picks its driver once per process, so each test runs its OpenAL part in a forked
// child that starts with OpenAL untouched; the child reports failures on its own output and
// through its exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/audio/audio_output.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/clip_loader.h"
#include "engine/core/engine_error.h"
#include "tests/engine/audio/audio_test_support.h"

namespace korvel {
namespace {

using namespace std::chrono_literals;

// Runs each audio scenario in a forked child and turns the child's exit status into a test result
// in the parent. One scenario follows source states through AudioService while WaitFor advances it
// in step with the wall clock. The other records to a wave file in a scratch folder, which the
// parent loads after the child has ended and FindSegments cuts into separate sounds to measure.
// Driver settings must be in place before the backend is created, and a child's failure reaches
// the parent only as a nonzero status.
void RunInFreshProcess(const std::function<void()>& body) {
    // Output still buffered at the fork would be copied into the child and printed twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        int status = 0;
        try {
            body();
            // A fatal assertion only returns from the body without throwing, so the recorded
            // failures have to be asked for here.
            status = ::testing::Test::HasFailure() ? 1 : 0;
        } catch (const std::exception& e) {
            std::printf("exception in the OpenAL child: %s\n", e.what());
            status = 2;
        }
        std::fflush(nullptr);
        // Ends the child without returning into the parent's test run and without exit handlers or
        // static destructors; stdio is not flushed by it, hence the flush just before.
        _exit(status);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the OpenAL child failed (its failures are printed above), status " << status;
}

// Polls `done` with Update until it holds or `limit` of wall time has passed.
bool WaitFor(AudioService& audio, const std::function<bool()>& done,
             std::chrono::milliseconds limit = 3000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        // The condition is tested before the clock, so a state reached during the last sleep still
        // counts as success.
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(10ms);
        audio.Update(0.01f);
    }
    return true;
}

TEST(OpenAlBackend, NullOutputKeepsTheSameSourceStates) {
    RunInFreshProcess([] {
        AudioService audio(CreateAudioBackend(AudioOutput::Null));
        ASSERT_EQ(audio.backendName(), "openal");
        ClipRef tenth = test::ToneClip("tenth", 0.1);
        // Must outlast the two waits on 0.1 s sounds below, since the muted source does not loop
        // and is expected to be playing after them.
        ClipRef long_ = test::ToneClip("long", 1.5);

        AudioSourceId once = audio.CreateSource();
        audio.SetClip(once, tenth);
        audio.Play(once);
        AudioSourceId looped = audio.CreateSource();
        audio.SetClip(looped, tenth);
        audio.SetLoop(looped, true);
        audio.Play(looped);
        // The one-shot is counted apart from the clip the source loops, and must end although the
        // loop flag is set.
        audio.PlayOnce(looped, tenth);
        AudioSourceId muted = audio.CreateSource();
        audio.SetClip(muted, long_);
        audio.SetMute(muted, true);
        audio.Play(muted);
        EXPECT_TRUE(audio.IsPlaying(once));
        EXPECT_EQ(audio.oneShotCount(looped), 1);

        ASSERT_TRUE(WaitFor(audio, [&] { return !audio.IsPlaying(once); }));
        ASSERT_TRUE(WaitFor(audio, [&] { return audio.oneShotCount(looped) == 0; }));
        EXPECT_TRUE(audio.IsPlaying(looped)) << "a loop goes on";
        EXPECT_TRUE(audio.IsPlaying(muted)) << "a muted source plays on";
        audio.Stop(looped);
        EXPECT_FALSE(audio.IsPlaying(looped));

        AudioSourceId point = audio.PlayAtPoint(tenth, {3, 0, 0});
        EXPECT_TRUE(audio.IsPlaying(point));
        // The source made by PlayAtPoint goes away by itself after its clip; nothing here destroys
        // it.
        EXPECT_TRUE(WaitFor(audio, [&] { return !audio.IsAlive(point); }));

        audio.DestroySource(muted);
        EXPECT_THROW(audio.Play(muted), EngineError);
    });
}

// A stretch of the recording where the sound stands above the noise floor.
struct Segment {
    double start = 0, seconds = 0;
    double hz = 0;  // from zero crossings of the louder channel
    double leftRms = 0, rightRms = 0;
};

// Scans once from loud frame to loud frame and measures each stretch. The recording needs at least
// two channels, because channel 1 is read unconditionally; an empty or silent one gives an empty
// result.
std::vector<Segment> FindSegments(const ClipSamples& rec) {
    const int rate = rec.sampleRate;
    const std::int64_t frames = rec.frames();
    // Samples are interleaved: in stereo, frame 3 of channel 1 is sample 7. Dividing by 32768 maps
    // int16 to -1 up to just under 1.
    auto at = [&](std::int64_t f, int c) { return rec.samples[f * rec.channels + c] / 32768.0; };
    auto loud = [&](std::int64_t f) {
        return std::abs(at(f, 0)) > 0.02 || std::abs(at(f, 1)) > 0.02;
    };
    // A tone falls below the threshold around its zero crossings and would break into pieces
    // without this. At 22050 Hz it is 110 frames.
    const std::int64_t bridge = rate / 200;  // quiet gaps shorter than 5 ms belong to the sound

    std::vector<Segment> out;
    std::int64_t f = 0;
    while (f < frames) {
        if (!loud(f)) {
            ++f;
            continue;
        }
        std::int64_t begin = f, last = f;
        // Only loud frames move `last`, so the loop ends once the quiet run exceeds the bridge:
        // with `last` at 1000 it still takes frame 1110 and stops at 1111.
        for (; f < frames && f - last <= bridge; ++f) {
            if (loud(f)) last = f;
        }
        const std::int64_t end = last + 1;
        Segment s;
        s.start = static_cast<double>(begin) / rate;
        s.seconds = static_cast<double>(end - begin) / rate;
        double l = 0, r = 0;
        for (std::int64_t i = begin; i < end; ++i) {
            l += at(i, 0) * at(i, 0);
            r += at(i, 1) * at(i, 1);
        }
        s.leftRms = std::sqrt(l / static_cast<double>(end - begin));
        s.rightRms = std::sqrt(r / static_cast<double>(end - begin));
        // A panned sound may leave the other channel almost silent, where crossings say little
        // about pitch.
        const int ch = s.leftRms >= s.rightRms ? 0 : 1;
        int crossings = 0;
        for (std::int64_t i = begin + 1; i < end; ++i) {
            if ((at(i - 1, ch) < 0) != (at(i, ch) < 0)) ++crossings;
        }
        // A cycle crosses zero twice: 220 crossings in 0.25 s give 220 / 0.5 = 440 Hz.
        s.hz = crossings / (2 * s.seconds);
        out.push_back(s);
    }
    return out;
}

TEST(OpenAlBackend, WaveFileRecordingHoldsWhatWasPlayed) {
    test::ScratchFolder dir;
    const std::filesystem::path wav = dir / "render.wav";
    RunInFreshProcess([&] {
        const std::filesystem::path conf = dir / "alsoft.conf";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // OpenAL reads it. Plain panning without HRTF, dither or limiter keeps the channel levels
        // comparable with the figures checked below.
        std::ofstream(conf) << "[general]\n"
                               "drivers = wave\n"
                               "channels = stereo\n"
                               "sample-type = int16\n"
                               "frequency = 22050\n"
                               "stereo-encoding = panpot\n"
                               "hrtf = false\n"
                               "dither = false\n"
                               "output-limiter = false\n"
                               "[wave]\n"
                               "file = "
                            << wav.string() << "\n";
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        unsetenv("ALSOFT_DRIVERS");  // it would win over the file

        AudioService audio(CreateAudioBackend(AudioOutput::Device));
        ASSERT_EQ(audio.backendName(), "openal");
        AudioSourceId s = audio.CreateSource();
        audio.SetClip(s, test::ToneClip("tone", 0.25));
        // Leaves about 150 ms of silence after a 250 ms tone, far more than the 5 ms bridge, so
        // neighbouring sounds stay separate segments.
        const auto gap = 400ms;
        auto playThenWait = [&] {
            audio.Play(s);
            std::this_thread::sleep_for(gap);
            audio.Update(0.4f);
        };

        std::this_thread::sleep_for(300ms);  // silence first
        playThenWait();                      // A: heard without position
        audio.SetVolume(s, 0);
        playThenWait();  // silent
        // Volume goes back up first, so that only the mute can explain the next silence.
        audio.SetVolume(s, 1);
        audio.SetMute(s, true);
        playThenWait();  // silent
        audio.SetMute(s, false);
        audio.SetPitch(s, 2);
        playThenWait();  // B: an octave up, half as long
        audio.SetPitch(s, 1);
        audio.SetSpatialBlend(s, 1);
        audio.SetPosition(s, {2, 0, 0});
        playThenWait();  // C: to the listener's right
        audio.SetListener({}, Quaternion::Euler(0, 90, 0));
        audio.SetPosition(s, {0, 0, 2});
        playThenWait();  // D: the listener faces +x, so +z is on its left
    });
    // A fatal failure in the helper returns from the helper alone; without this check the test
    // would go on to a recording that may not exist.
    if (HasFailure()) return;

    std::string error;
    ClipRef rec = LoadAudioClip(wav, &error);
    ASSERT_NE(rec, nullptr) << error;
    ASSERT_EQ(rec->channels, 2);
    ASSERT_EQ(rec->sampleRate, 22050);
    const std::vector<Segment> segs = FindSegments(*rec);
    // Six plays less the two silent ones; fatal, because the checks below index all four.
    ASSERT_EQ(segs.size(), 4u) << "volume 0 and mute must record silence";

    EXPECT_GT(segs[0].start, 0.2) << "silence before the first sound";
    const double tolerance = 0.01;  // seconds
    EXPECT_NEAR(segs[0].seconds, 0.25, tolerance);
    EXPECT_NEAR(segs[0].hz, 440, 10);
    EXPECT_NEAR(segs[0].leftRms, segs[0].rightRms, 0.05 * segs[0].leftRms) << "centred";
    // 0.354 is the RMS of a sine of amplitude 0.5, and the centre pan scales each side by 0.707,
    // giving about 0.250.
    EXPECT_NEAR(segs[0].leftRms, 0.354 * std::sqrt(0.5), 0.06) << "full volume, panned centre";

    EXPECT_NEAR(segs[1].seconds, 0.125, tolerance);
    EXPECT_NEAR(segs[1].hz, 880, 20);

    EXPECT_NEAR(segs[2].seconds, 0.25, tolerance);
    EXPECT_GT(segs[2].rightRms, 3 * segs[2].leftRms);
    // A tone fully on the right with no loss over distance would reach about 0.354, above the
    // bound of roughly 0.250 * 1.2 = 0.300.
    EXPECT_LT(segs[2].rightRms, segs[0].rightRms * 1.2) << "2 m away is quieter";

    EXPECT_NEAR(segs[3].seconds, 0.25, tolerance);
    EXPECT_GT(segs[3].leftRms, 3 * segs[3].rightRms);
}

}  // namespace
}  // namespace korvel
