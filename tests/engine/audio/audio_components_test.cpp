/*
 * Drives the audio components through whole engine frames and reads the result back from a
 * headless backend. The fixture installs an audio system on its engine, keeps two clips of exact
 * length and steps time in quarter seconds, so a clip's end falls on a frame boundary. Play,
 * PlayOnce and Stop show at once, while fields changed during playback are checked after the next
 * frame. One test runs an engine without an audio system, and the last one loads clips through
 * resource folders and a scene file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/headless_audio_backend.h"
#include "engine/component_api.h"
#include "engine/scene/scene_file.h"
#include "tests/engine/audio/audio_test_support.h"

namespace korvel {
namespace {

// An engine with a headless audio system, stepped in frames of 0.25 s so clip ends are exact.
class AudioComponents : public ::testing::Test {
  protected:
    // Resources is reached through static calls, so what a test loads would outlast its engine.
    // The clearing runs before the fixture's members are destroyed.
    void TearDown() override { Resources::Clear(); }

    // The fields are set after the component is added, so the source comes alive without a clip
    // and stays silent until Play. The clip is passed by pointer and has to outlive the source.
    AudioSource& SourceOn(const std::string& name, AudioClip* clip, bool loop = false) {
        AudioSource& s = engine.scene().CreateObject(name).AddComponent<AudioSource>();
        s.clip = clip;
        s.loop = loop;
        return s;
    }
    void Run(double seconds) {
        // The small slack keeps rounding from adding a frame: 0.75 runs frames at t = 0, 0.25 and
        // 0.5. A length between steps is rounded up, so 0.3 would run two frames.
        for (double t = 0; t < seconds - 1e-9; t += 0.25) engine.Frame(0.25f);
    }
    // The one voice the backend plays.
    HeadlessVoice OnlyVoice() const {
        auto voices = headless.voices();
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void.
        // The empty case therefore needs its own return value.
        EXPECT_EQ(voices.size(), 1u);
        return voices.empty() ? HeadlessVoice{} : voices.front();
    }

    // Members are initialised in the order they are declared: the system needs the engine, and the
    // backend reference needs the system.
    Engine engine;
    AudioSystem& audio = InstallAudioSystem(engine, AudioOutput::Headless);
    HeadlessAudioBackend& headless = *audio.headless();
    // 8000 frames per second make both lengths exact.
    AudioClip second{test::ToneClip("second", 1.0, 440, 8000)};
    AudioClip quarter{test::ToneClip("quarter", 0.25, 440, 8000)};
};

TEST_F(AudioComponents, MainClipPlaysForItsLengthOrOnWhileLooping) {
    struct Case {
        bool loop;
        double after;
        bool playing;
    };
    // The clip lasts 1 s: after three frames it still plays, after the fourth it has ended, and
    // the looping one is in its third round or beyond.
    for (Case c : {Case{false, 0.75, true}, Case{false, 1.0, false}, Case{true, 3.0, true}}) {
        AudioSource& s = SourceOn("Speaker", &second, c.loop);
        EXPECT_FALSE(s.isPlaying());
        s.Play();
        EXPECT_TRUE(s.isPlaying());
        Run(c.after);
        EXPECT_EQ(s.isPlaying(), c.playing) << "loop " << c.loop << " after " << c.after;
        // Removing the object each round leaves the next case a scene without an older speaker,
        // and lets the count below show that no source was left behind.
        engine.scene().DestroyAtOnce(s.object());
    }
    EXPECT_EQ(audio.service().sourceCount(), 0u);
}

TEST_F(AudioComponents, PlayWithoutAClipPlaysNothing) {
    AudioSource& s = SourceOn("Speaker", nullptr);
    s.Play();
    s.PlayOnce(nullptr);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(headless.voices().empty());
}

TEST_F(AudioComponents, OneShotsOverlapOnTopOfTheMainClipAndStopStopsAll) {
    AudioSource& s = SourceOn("Speaker", &second, true);
    s.Play();
    s.PlayOnce(&quarter);
    s.PlayOnce(&quarter, 0.5f);
    EXPECT_EQ(s.oneShotCount(), 2);
    // One main loop and two one-shots make three voices.
    EXPECT_EQ(headless.voices().size(), 3u);
    // One frame is exactly the length of the short clip, so both one-shots end in it.
    Run(0.25);
    EXPECT_EQ(s.oneShotCount(), 0);
    EXPECT_TRUE(s.isPlaying()) << "the main loop goes on after the one-shots";
    s.PlayOnce(&quarter);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.oneShotCount(), 0);
}

TEST_F(AudioComponents, FieldChangesAndMovesReachThePlayingSoundByTheEndOfTheFrame) {
    AudioSource& s = SourceOn("Speaker", &second, true);
    s.Play();
    s.mute = true;
    s.pitch = 2;
    s.spatialBlend = 1;
    s.object().placement().SetPosition({3, 0, 4});
    // A frame of zero length hands the fields to the voice without moving the clip forward.
    engine.Frame(0);
    HeadlessVoice v = OnlyVoice();
    // Mute wins over the volume, which has not been touched here.
    EXPECT_FLOAT_EQ(v.params.gain, 0);
    EXPECT_FLOAT_EQ(v.params.pitch, 2);
    EXPECT_EQ(v.params.position, (Vector3{3, 0, 4}));

    s.mute = false;
    s.volume = 0.5f;
    s.spatialBlend = 0;  // heard at the listener (the origin)
    engine.Frame(0);
    v = OnlyVoice();
    EXPECT_FLOAT_EQ(v.params.gain, 0.5f);
    EXPECT_EQ(v.params.position, Vector3::Zero());
    EXPECT_TRUE(v.params.loop);
}

TEST_F(AudioComponents, ChangingTheClipStopsTheMainClipAndTheNextPlayUsesTheNewOne) {
    AudioSource& s = SourceOn("Speaker", &second, true);
    s.Play();
    s.clip = &quarter;
    // The clip is a plain field on the component, so the swap is checked after a frame has run.
    engine.Frame(0);
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    // The voice refers to the sample data, not to the AudioClip around it, hence the comparison
    // with samples().
    EXPECT_EQ(OnlyVoice().clip, quarter.samples());
}

TEST_F(AudioComponents, DisablingStopsAndDestroyingFreesTheSource) {
    AudioSource& s = SourceOn("Speaker", &second, true);
    s.Play();
    s.SetEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    s.SetEnabled(true);
    // Played again so that the source is sounding when its object is destroyed.
    s.Play();
    engine.scene().Destroy(s.object());
    // Destroy is given a frame to take effect, unlike DestroyAtOnce, whose result other tests
    // check straight away.
    engine.Frame(0);
    EXPECT_EQ(audio.service().sourceCount(), 0u);
    EXPECT_TRUE(headless.voices().empty());
}

TEST_F(AudioComponents, PlayOnEnableStartsTheClipWhenTheObjectComesAlive) {
    SceneObject& o = engine.scene().CreateObject("Ambient");
    // The object must be inactive before the component is added. Otherwise the source would come
    // alive before clip and playOnEnable are set, and there would be no later activation to start
    // it.
    o.SetActive(false);
    AudioSource& s = o.AddComponent<AudioSource>();
    s.clip = &second;
    s.playOnEnable = true;
    EXPECT_FALSE(s.isPlaying());
    o.SetActive(true);
    EXPECT_TRUE(s.isPlaying());
    o.SetActive(false);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioComponents, ACopiedObjectGetsASourceOfItsOwn) {
    AudioSource& original = SourceOn("Speaker", &second, true);
    original.Play();
    SceneObject& copy = engine.scene().Copy(original.object());
    AudioSource& copied = copy.RequireComponent<AudioSource>();
    // The copy takes over the fields but not the playing state.
    EXPECT_FALSE(copied.isPlaying());
    EXPECT_EQ(copied.clip.get(), &second);
    copied.Play();
    // A second voice beside the first proves that the two components do not share one source;
    // destroying the copy must then leave the original playing.
    EXPECT_EQ(headless.voices().size(), 2u);
    engine.scene().DestroyAtOnce(copy);
    EXPECT_TRUE(original.isPlaying());
    EXPECT_EQ(headless.voices().size(), 1u);
}

TEST_F(AudioComponents, TheListenerThatCameAliveLastHears) {
    SceneObject& first = engine.scene().CreateObject("Camera1");
    first.placement().SetPosition({1, 0, 0});
    first.AddComponent<AudioListener>();
    SceneObject& later = engine.scene().CreateObject("Camera2");
    later.placement().SetPosition({0, 5, 0});
    later.AddComponent<AudioListener>();
    engine.Frame(0);
    EXPECT_EQ(headless.listener().position, (Vector3{0, 5, 0}));
    // When the current listener goes, hearing falls back to the one that came alive before it, not
    // to the origin.
    engine.scene().Destroy(later);
    engine.Frame(0);
    EXPECT_EQ(headless.listener().position, (Vector3{1, 0, 0}));
}

TEST_F(AudioComponents, ASoundAtAPointPlaysOnceThereAndGoes) {
    // No engine is passed: the call finds the installed system by itself and returns whether a
    // sound was started.
    EXPECT_TRUE(PlayAtPoint(&quarter, {2, 0, 0}, 0.5f));
    HeadlessVoice v = OnlyVoice();
    EXPECT_EQ(v.params.position, (Vector3{2, 0, 0}));
    EXPECT_FLOAT_EQ(v.params.gain, 0.5f);
    Run(0.25);
    // Nobody destroys the source made for the sound; it goes once its 0.25 s are over.
    EXPECT_EQ(audio.service().sourceCount(), 0u);
    EXPECT_FALSE(PlayAtPoint(nullptr, {}));
}

// Not a fixture test, because the fixture would install a system. Calls must then do nothing
// rather than fail.
TEST(AudioWithoutSystem, SourcesKeepTheirFieldsAndStaySilent) {
    Engine engine;
    AudioClip clip{test::ToneClip("c", 0.25)};
    AudioSource& s = engine.scene().CreateObject("Speaker").AddComponent<AudioSource>();
    s.clip = &clip;
    s.Play();
    s.PlayOnce(&clip);
    engine.Frame(0.1f);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.oneShotCount(), 0);
    EXPECT_FALSE(PlayAtPoint(&clip, {}));
}

TEST_F(AudioComponents, ClipsLoadFromResourceFoldersByFileNameAndSceneFilesNameThem) {
    test::ScratchFolder dir;
    std::filesystem::create_directories(dir / "Sounds");
    ASSERT_TRUE(test::WriteWav(dir / "Sounds/tick.wav", *test::ToneClip("x", 0.5, 440, 8000)));
    // The extension makes this file a candidate, so its failure to decode is reported; the text
    // file beside it is passed over without a warning.
    std::ofstream(dir / "Sounds/broken.wav") << "not a sound";
    std::ofstream(dir / "Sounds/notes.txt") << "not a clip either";
    Resources::SetRoots({dir.path()});

    AudioClip* tick = Resources::Load<AudioClip>("Sounds/tick");
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->name(), "tick");
    EXPECT_DOUBLE_EQ(tick->length(), 0.5);
    LogCapture log;
    std::vector<AudioClip*> all = Resources::LoadAll<AudioClip>("Sounds");
    ASSERT_EQ(all.size(), 1u);
    // Loading the folder hands back the object already loaded by name, not a second copy.
    EXPECT_EQ(all[0], tick);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "the file that does not decode is named";

    SceneFileResult r = LoadSceneText(engine.scene(), R"({"objects": [{"name": "Radio",
        "components": [{"type": "AudioSource", "fields": {"clip": "Sounds/tick", "loop": true,
        "volume": 0.25, "playOnEnable": true}}]}]})",
                                      "radio.scene.json");
    ASSERT_TRUE(r.ok) << r.error;
    AudioSource& radio = engine.scene().FindByName("Radio")->RequireComponent<AudioSource>();
    EXPECT_EQ(radio.clip.get(), tick);
    // No frame has run since the load, so the scene file's fields were in place before the source
    // came alive and playOnEnable could act on them.
    EXPECT_TRUE(radio.isPlaying());
    EXPECT_FLOAT_EQ(OnlyVoice().params.gain, 0.25f);
}

}  // namespace
}  // namespace korvel
