/*
 * Checks the audio service with no engine or scene above it: sources are addressed by id, and the
 * outcome is read back as voices of a headless backend. The service owns that backend, and the
 * fixture keeps a plain pointer to it. Time moves only through Update, in quarter seconds, so a
 * test can name the very step at which a clip ends. A source has one main clip, which Play
 * restarts, and one-shots that overlap it; either makes it count as playing. Source and listener
 * setters reach running voices at once, whereas mix volumes are checked after an update.
 */
#include "engine/audio/audio_service.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/headless_audio_backend.h"
#include "engine/core/engine_error.h"
#include "tests/engine/audio/audio_test_support.h"

namespace korvel {
namespace {

// A service over the headless backend, which the tests read back.
class HeadlessAudio : public ::testing::Test {
  protected:
    HeadlessAudio() {
        auto backend = std::make_unique<HeadlessAudioBackend>();
        // The pointer has to be taken before the move, which leaves the local one null. It stays
        // usable as long as the service lives.
        headless = backend.get();
        audio = std::make_unique<AudioService>(std::move(backend));
    }
    // Steps of 0.25 s keep the sums exact.
    void Advance(double seconds) {
        // Three updates for 0.75, forty for 10; the slack keeps rounding from adding one more.
        for (double t = 0; t < seconds - 1e-9; t += 0.25) audio->Update(0.25f);
    }
    AudioSourceId SourceWith(const ClipRef& clip, bool loop = false) {
        AudioSourceId id = audio->CreateSource();
        audio->SetClip(id, clip);
        audio->SetLoop(id, loop);
        return id;
    }
    // The result refers to last_, because the list of voices is a local copy that ends with the
    // call. The next call overwrites it, so a reference kept across calls would show the newer
    // voice.
    const HeadlessVoice& OnlyVoice() const {
        static HeadlessVoice none;
        auto voices = headless->voices();
        EXPECT_EQ(voices.size(), 1u);
        last_ = voices.empty() ? none : voices.front();
        return last_;
    }

    HeadlessAudioBackend* headless = nullptr;
    std::unique_ptr<AudioService> audio;
    // 8000 frames per second make both lengths exact.
    ClipRef second = test::ToneClip("second", 1.0, 440, 8000);
    ClipRef quarter = test::ToneClip("quarter", 0.25, 440, 8000);
    mutable HeadlessVoice last_;
};

TEST_F(HeadlessAudio, PlayedClipPlaysForItsLengthThenStops) {
    AudioSourceId id = SourceWith(second);
    EXPECT_FALSE(audio->IsPlaying(id));
    audio->Play(id);
    EXPECT_TRUE(audio->IsPlaying(id));
    Advance(0.75);
    EXPECT_TRUE(audio->IsPlaying(id));
    // The fourth step brings the total to the clip's full 1 s, and the voice ends in that same
    // update.
    Advance(0.25);
    EXPECT_FALSE(audio->IsPlaying(id));
    EXPECT_TRUE(headless->voices().empty()) << "the finished voice is forgotten";
}

TEST_F(HeadlessAudio, PlayRestartsFromTheBeginning) {
    AudioSourceId id = SourceWith(second);
    audio->Play(id);
    Advance(0.75);
    // Without a restart the clip would end 0.25 s from here. Playing on through the next 0.75 s
    // shows that it began anew, and the single voice shows that the old one was replaced.
    audio->Play(id);
    Advance(0.75);
    EXPECT_TRUE(audio->IsPlaying(id));
    EXPECT_EQ(headless->voices().size(), 1u);
    Advance(0.25);
    EXPECT_FALSE(audio->IsPlaying(id));
}

TEST_F(HeadlessAudio, PlayWithoutAClipPlaysNothing) {
    AudioSourceId id = audio->CreateSource();
    audio->Play(id);
    EXPECT_FALSE(audio->IsPlaying(id));
    EXPECT_TRUE(headless->voices().empty());
}

TEST_F(HeadlessAudio, LoopPlaysOnUntilStoppedOrLoopSwitchedOff) {
    AudioSourceId id = SourceWith(second, true);
    audio->Play(id);
    // Ten whole rounds of the 1 s clip bring it back to its start, so the half second that follows
    // leaves it in the middle.
    Advance(10);
    EXPECT_TRUE(audio->IsPlaying(id));
    Advance(0.5);
    audio->SetLoop(id, false);  // the running clip ends at its end, 0.5 s later
    Advance(0.25);
    EXPECT_TRUE(audio->IsPlaying(id));
    Advance(0.25);
    EXPECT_FALSE(audio->IsPlaying(id));

    audio->SetLoop(id, true);
    audio->Play(id);
    Advance(2);
    audio->Stop(id);
    EXPECT_FALSE(audio->IsPlaying(id));
    EXPECT_TRUE(headless->voices().empty());
}

TEST_F(HeadlessAudio, OneShotsOverlapOnTopOfTheMainClip) {
    AudioSourceId id = SourceWith(second, true);
    audio->Play(id);
    audio->PlayOnce(id, quarter);
    audio->PlayOnce(id, quarter, 0.5f);
    EXPECT_EQ(audio->oneShotCount(id), 2);
    EXPECT_EQ(headless->voices().size(), 3u);
    // The second one-shot is at half the source's volume.
    EXPECT_FLOAT_EQ(headless->voices().back().params.gain, 0.5f);
    // One-shots do not take over the source's loop; if they did, they would not end below.
    EXPECT_FALSE(headless->voices().back().params.loop);

    Advance(0.25);
    EXPECT_EQ(audio->oneShotCount(id), 0);
    EXPECT_TRUE(audio->IsPlaying(id)) << "the main loop goes on";

    // Stop silences both the main clip and the one-shots.
    audio->PlayOnce(id, quarter);
    audio->Stop(id);
    EXPECT_FALSE(audio->IsPlaying(id));
    EXPECT_EQ(audio->oneShotCount(id), 0);
    EXPECT_TRUE(headless->voices().empty());
}

// The player's volumes scale every source on its bus, also what already plays, from the next
// update on.
TEST_F(HeadlessAudio, MasterAndBusVolumesScaleWhatIsPlaying) {
    AudioSourceId engineHum = SourceWith(second, true);
    AudioSourceId tune = SourceWith(second, true);
    // Only the tune is moved to the music bus, so the hum shows what the master volume does alone.
    audio->SetBus(tune, AudioBus::Music);
    audio->SetVolume(engineHum, 0.8f);
    audio->Play(engineHum);
    audio->Play(tune);
    AudioMix::SetMasterVolume(0.5f);
    AudioMix::SetBusVolume(AudioBus::Music, 0.25f);
    AudioMix::SetBusVolume(AudioBus::Effects, NAN);  // ignored
    // A zero step applies the mix without moving the clips forward.
    audio->Update(0);
    ASSERT_EQ(headless->voices().size(), 2u);
    // Source volume, master and bus are multiplied: 0.8 * 0.5 = 0.4 for the hum, and 1 * 0.5 *
    // 0.25 = 0.125 for the tune.
    EXPECT_FLOAT_EQ(headless->voices()[0].params.gain, 0.8f * 0.5f);
    EXPECT_FLOAT_EQ(headless->voices()[1].params.gain, 0.5f * 0.25f);
    AudioMix::SetMasterVolume(2);  // limited to 1
    audio->Update(0);
    EXPECT_FLOAT_EQ(headless->voices()[1].params.gain, 0.25f);
    // The mix is static and shared by every service, so these volumes would carry over into later
    // tests.
    AudioMix::SetMasterVolume(1);
    AudioMix::SetBusVolume(AudioBus::Music, 1);
}

TEST_F(HeadlessAudio, OneShotAloneCountsAsPlayingAndDoesNotNeedAClip) {
    AudioSourceId id = audio->CreateSource();
    audio->PlayOnce(id, quarter);
    EXPECT_TRUE(audio->IsPlaying(id));
    // A null one-shot is ignored and leaves the running one alone, so the count stays at 1.
    audio->PlayOnce(id, nullptr);
    EXPECT_EQ(audio->oneShotCount(id), 1);
    Advance(0.25);
    EXPECT_FALSE(audio->IsPlaying(id));
}

TEST_F(HeadlessAudio, PitchScalesHowLongAClipPlays) {
    struct Case {
        float pitch;
        double stillPlayingAt;
        double stoppedAt;
    };
    // The 1 s clip takes 1 / pitch seconds: 0.5 s at pitch 2 and 2 s at pitch 0.5. Each first time
    // lies one step before the end.
    for (Case c : {Case{2, 0.25, 0.5}, Case{0.5, 1.75, 2}, Case{1, 0.75, 1}}) {
        SCOPED_TRACE(c.pitch);
        AudioSourceId id = SourceWith(second);
        audio->SetPitch(id, c.pitch);
        audio->Play(id);
        Advance(c.stillPlayingAt);
        EXPECT_TRUE(audio->IsPlaying(id));
        Advance(c.stoppedAt - c.stillPlayingAt);
        EXPECT_FALSE(audio->IsPlaying(id));
        audio->DestroySource(id);
    }
}

TEST_F(HeadlessAudio, PitchChangedWhilePlayingAppliesToTheRest) {
    AudioSourceId id = SourceWith(second);
    audio->Play(id);
    Advance(0.5);
    audio->SetPitch(id, 2);  // the remaining 0.5 s of clip take 0.25 s
    // The clip ends after 0.75 s in all instead of 1 s, since what was already played is not
    // counted again.
    Advance(0.25);
    EXPECT_FALSE(audio->IsPlaying(id));
}

TEST_F(HeadlessAudio, PitchZeroOrBelowHoldsTheClipStill) {
    AudioSourceId id = SourceWith(quarter);
    audio->SetPitch(id, -1);
    // The source keeps the value as it was set; only the voice gets it limited to 0.
    EXPECT_FLOAT_EQ(audio->pitch(id), -1);
    audio->Play(id);
    EXPECT_FLOAT_EQ(OnlyVoice().params.pitch, 0);
    // Twenty times the clip's length, yet a clip held still does not reach its end.
    Advance(5);
    EXPECT_TRUE(audio->IsPlaying(id));
}

TEST_F(HeadlessAudio, MutedSourceStillPlaysAtGainZero) {
    AudioSourceId id = SourceWith(second);
    audio->SetVolume(id, 0.8f);
    audio->SetMute(id, true);
    audio->Play(id);
    audio->PlayOnce(id, quarter);
    for (const HeadlessVoice& v : headless->voices()) EXPECT_EQ(v.params.gain, 0);
    // Long enough for the one-shot to end, so that OnlyVoice below finds just the main clip, now
    // at its middle.
    Advance(0.5);
    EXPECT_TRUE(audio->IsPlaying(id));
    audio->SetMute(id, false);
    EXPECT_FLOAT_EQ(OnlyVoice().params.gain, 0.8f);
    // The clip ends on time, 1 s after Play, so being muted did not pause it.
    Advance(0.5);
    EXPECT_FALSE(audio->IsPlaying(id));
}

TEST_F(HeadlessAudio, SettersLimitValuesAndIgnoreNonFiniteOnes) {
    AudioSourceId id = audio->CreateSource();
    audio->SetVolume(id, 1.5f);
    EXPECT_EQ(audio->volume(id), 1);
    audio->SetVolume(id, -2);
    EXPECT_EQ(audio->volume(id), 0);
    // A value other than the default is set first, so that ignoring NAN can be told from resetting
    // to 1.
    audio->SetVolume(id, 0.3f);
    audio->SetVolume(id, NAN);
    EXPECT_FLOAT_EQ(audio->volume(id), 0.3f);
    audio->SetSpatialBlend(id, 7);
    EXPECT_EQ(audio->spatialBlend(id), 1);
    // Nothing was set before, so the pitch left standing is the default.
    audio->SetPitch(id, INFINITY);
    EXPECT_EQ(audio->pitch(id), 1);
}

TEST_F(HeadlessAudio, NewSourceHasTheDocumentedDefaults) {
    AudioSourceId id = audio->CreateSource();
    EXPECT_EQ(audio->clip(id), nullptr);
    EXPECT_FALSE(audio->loop(id));
    EXPECT_FALSE(audio->mute(id));
    EXPECT_EQ(audio->volume(id), 1);
    EXPECT_EQ(audio->pitch(id), 1);
    EXPECT_EQ(audio->spatialBlend(id), 0);
    EXPECT_EQ(audio->position(id), Vector3::Zero());
}

TEST_F(HeadlessAudio, SpatialBlendPlacesTheSoundBetweenListenerAndSource) {
    audio->SetListener({10, 0, 0}, Quaternion::Identity());
    AudioSourceId id = SourceWith(second, true);
    audio->SetPosition(id, {10, 0, 8});
    audio->Play(id);
    struct Case {
        float blend;
        Vector3 heardAt;
    };
    // The sound is heard at listener + blend * (source - listener): with 0.5 that is 10, 0, 0 plus
    // half of 0, 0, 8, giving 10, 0, 4.
    for (Case c : {Case{0, {10, 0, 0}}, Case{0.5f, {10, 0, 4}}, Case{1, {10, 0, 8}}}) {
        audio->SetSpatialBlend(id, c.blend);
        // No update runs in between, so the setter itself moves the playing voice.
        EXPECT_EQ(OnlyVoice().params.position, c.heardAt) << c.blend;
    }
    // A sound heard without position follows the listener; a positional one stays put.
    AudioSourceId flat = SourceWith(second, true);
    audio->Play(flat);
    audio->SetListener({0, 2, 0}, Quaternion::Identity());
    // Voices are listed in the order they were started. The first still has blend 1 from the last
    // case, the second the default 0.
    EXPECT_EQ(headless->voices()[0].params.position, Vector3(10, 0, 8));
    EXPECT_EQ(headless->voices()[1].params.position, Vector3(0, 2, 0));
}

TEST_F(HeadlessAudio, ListenerOrientationComesFromItsRotation) {
    audio->SetListener({1, 2, 3}, Quaternion::Euler(0, 90, 0));
    const HeadlessListener& l = headless->listener();
    EXPECT_EQ(l.position, Vector3(1, 2, 3));
    // Compared with a tolerance, as the rotation goes through sines and cosines.
    EXPECT_NEAR(l.forward.x, 1, 1e-5);  // a quarter turn about y faces +x
    EXPECT_NEAR(l.forward.z, 0, 1e-5);
    EXPECT_NEAR(l.up.y, 1, 1e-5);
}

TEST_F(HeadlessAudio, PlayAtPointPlaysOncePositionallyAndCleansUp) {
    audio->SetListener({5, 0, 5}, Quaternion::Identity());
    AudioSourceId id = audio->PlayAtPoint(quarter, {1, 2, 3}, 0.7f);
    ASSERT_TRUE(audio->IsAlive(id));
    EXPECT_TRUE(audio->IsPlaying(id));
    // The listener stands elsewhere, so a source with the default blend of 0 would be heard at 5,
    // 0, 5 instead.
    EXPECT_EQ(OnlyVoice().params.position, Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(OnlyVoice().params.gain, 0.7f);
    EXPECT_EQ(audio->sourceCount(), 1u);
    Advance(0.25);
    // The source made for the sound is freed in the update in which its clip ends, and its id is
    // dead from then on.
    EXPECT_FALSE(audio->IsAlive(id));
    EXPECT_EQ(audio->sourceCount(), 0u);
    EXPECT_TRUE(headless->voices().empty());

    // Without a clip no source is made, and the caller gets a null id.
    EXPECT_TRUE(audio->PlayAtPoint(nullptr, {}).IsNull());
}

TEST_F(HeadlessAudio, ReplacingTheClipStopsTheMainClipButKeepsOneShots) {
    AudioSourceId id = SourceWith(second, true);
    audio->Play(id);
    audio->SetClip(id, second);  // the same clip: nothing changes
    EXPECT_TRUE(audio->IsPlaying(id));
    audio->PlayOnce(id, quarter);
    audio->SetClip(id, quarter);
    EXPECT_EQ(audio->oneShotCount(id), 1);
    // The one-shot has to end first, because it alone would keep IsPlaying true. Only then does
    // false prove that the main loop was stopped by the new clip.
    Advance(0.25);
    EXPECT_FALSE(audio->IsPlaying(id));
    audio->Play(id);
    EXPECT_EQ(OnlyVoice().clip, quarter);
}

TEST_F(HeadlessAudio, StaleIdIsDetectedAfterItsSlotIsReused) {
    AudioSourceId old = SourceWith(second, true);
    audio->Play(old);
    audio->DestroySource(old);
    EXPECT_TRUE(headless->voices().empty()) << "destroying stops the source";
    AudioSourceId reused = audio->CreateSource();
    // The slot is used again, so the index alone cannot tell the two sources apart; the ids still
    // have to differ.
    EXPECT_EQ(reused.index, old.index);
    EXPECT_NE(reused, old);

    EXPECT_FALSE(audio->IsAlive(old));
    EXPECT_TRUE(audio->IsAlive(reused));
    // Asking whether a dead id plays, or for its one-shots, gives a plain answer, while the calls
    // below that act on it or read its settings throw.
    EXPECT_FALSE(audio->IsPlaying(old));
    EXPECT_EQ(audio->oneShotCount(old), 0);
    EXPECT_THROW(audio->Play(old), EngineError);
    EXPECT_THROW(audio->SetVolume(old, 0.5f), EngineError);
    // A default id names no source, and index 99 in the next line lies beyond the slots in use.
    EXPECT_THROW(audio->volume(AudioSourceId{}), EngineError);
    EXPECT_THROW(audio->Stop(AudioSourceId{99, 1}), EngineError);
    // Destroying twice does no harm: the old id must not take the new source in the same slot with
    // it.
    audio->DestroySource(old);  // ignored
    EXPECT_TRUE(audio->IsAlive(reused));
    EXPECT_EQ(audio->volume(reused), 1) << "the new source starts from the defaults";
}

}  // namespace
}  // namespace korvel
