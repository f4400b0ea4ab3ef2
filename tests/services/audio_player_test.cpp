/*
 * Drives the sound player through real WAV files and a headless audio system, whose list of voices
 * shows what would be heard. Requests are looked up by clip name in the library read at creation,
 * then go to the one-shot source, to the main loop or, for a named loop, to a child object made
 * for it. A delayed loop waits in a single slot that the engine's frames count down before it
 * becomes the main loop. The player, its sources and the resource roots are set up anew for each
 * test, and the roots must be in place before a player is created.
 */
#include "services/audio_player.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/audio/headless_audio_backend.h"
#include "engine/component_api.h"
#include "engine/scene/scene_file.h"
#include "services/register_services_components.h"
#include "tests/engine/audio/audio_test_support.h"

namespace korvel {
namespace {

// A scene with a sound player whose "Sounds" folder holds tick (0.25 s), go (0.5 s) and
// hum (1 s), on a headless audio system; frames of 0.25 s keep every sum exact.
class SoundPlayer : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "Sounds");
        // The first std::pair fixes the element type of the list, which lets the other two entries
        // be plain braces.
        for (auto [name, seconds] : {std::pair{"tick", 0.25}, {"go", 0.5}, {"hum", 1.0}})
            ASSERT_TRUE(test::WriteWav(dir / "Sounds" / (std::string(name) + ".wav"),
                                       *test::ToneClip(name, seconds, 440, 8000)));
        // Resources is shared by the whole process. Clearing it before the new root is set keeps
        // clips loaded from an earlier test's folder out of this one.
        Resources::Clear();
        Resources::SetRoots({dir.path()});
    }
    void TearDown() override { Resources::Clear(); }

    // The player object with its two sources as children; `sources` holds both.
    AudioPlayer& MakePlayer() {
        SceneObject& root = engine.scene().CreateObject("Audio");
        oneShots = &engine.scene().CreateObject("OneShots", &root).AddComponent<AudioSource>();
        mainLoop = &engine.scene().CreateObject("Loop", &root).AddComponent<AudioSource>();
        // The library is filled as the component is added, before its source fields are assigned.
        // A test that wants other sounds must therefore change the resource roots before calling
        // this.
        AudioPlayer& p = root.AddComponent<AudioPlayer>();
        p.oneShotSoundsSource = oneShots;
        p.loopSoundSource = mainLoop;
        p.sources = {oneShots, mainLoop};
        return p;
    }
    void Run(double seconds) {
        // Steps are counted by start time: Run(0.75) runs frames at 0, 0.25 and 0.5 and then
        // stops. The small slack keeps a length that is rounded slightly upwards from adding
        // another frame.
        for (double t = 0; t < seconds - 1e-9; t += 0.25) engine.Frame(0.25f);
    }
    // Tests compare this result with the clip a source holds, so they rely on repeated loads of
    // one path giving the same clip.
    Ref<AudioClip> Library(const std::string& name) {
        return Resources::Load<AudioClip>("Sounds/" + name);
    }

    test::ScratchFolder dir;
    Engine engine;
    // Declaration order matters from here: the audio system is installed into `engine`, and
    // `headless` is taken from `audio`. Moving either above what it depends on would use a member
    // that is not yet built.
    AudioSystem& audio = InstallAudioSystem(engine, AudioOutput::Headless);
    HeadlessAudioBackend& headless = *audio.headless();
    AudioSource* oneShots = nullptr;
    AudioSource* mainLoop = nullptr;
};

TEST_F(SoundPlayer, LoadsTheLibraryByClipNameAndTheLastOneCreatedIsTheInstance) {
    AudioPlayer& first = MakePlayer();
    EXPECT_EQ(AudioPlayer::Instance.get(), &first);
    std::vector<std::string> names;
    for (const auto& [name, clip] : first.sounds) {
        names.push_back(name);
        EXPECT_EQ(clip->name(), name);
    }
    // The files were written as tick, go, hum, so this also fixes that the library is walked in
    // name order.
    EXPECT_EQ(names, (std::vector<std::string>{"go", "hum", "tick"}));
    AudioPlayer& second = engine.scene().CreateObject("Audio2").AddComponent<AudioPlayer>();
    EXPECT_EQ(AudioPlayer::Instance.get(), &second);
}

TEST_F(SoundPlayer, AnEmptySoundsFolderIsReportedOnce) {
    test::ScratchFolder empty;
    // The root is swapped before the player exists because the folder is read at creation. The log
    // capture starts after that, so the single line counted below comes from creating the player.
    Resources::SetRoots({empty.path()});
    LogCapture log;
    AudioPlayer& p = MakePlayer();
    EXPECT_TRUE(p.sounds.empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "Can't find sounds in dir _assets/Resources/Sounds_!"));
}

TEST_F(SoundPlayer, PlaySoundPlaysTheLibraryClipOfThatNameOnTopOfWhatPlays) {
    AudioPlayer& p = MakePlayer();
    // Another clip that is only called "tick": two seconds long, not the library's.
    AudioClip impostor{test::ToneClip("tick", 2.0, 220, 8000)};
    p.PlaySound(&impostor);
    p.PlaySound(Library("go"));
    EXPECT_TRUE(oneShots->isPlaying());
    EXPECT_EQ(oneShots->oneShotCount(), 2);
    ASSERT_EQ(headless.voices().size(), 2u);
    // The name alone decides: the impostor is only a key, and the voice carries the samples of the
    // library's tick.
    EXPECT_EQ(headless.voices()[0].clip, Library("tick")->samples());
    // After 0.25 s the library's tick has ended and go, 0.5 s long, has half its length left. The
    // two-second impostor would have kept the count at 2. Another 0.25 s ends go as well.
    Run(0.25);
    EXPECT_EQ(oneShots->oneShotCount(), 1) << "the library's tick lasts 0.25 s";
    Run(0.25);
    EXPECT_FALSE(oneShots->isPlaying());
}

TEST_F(SoundPlayer, RefusedClipsAreWarnedAboutAndPlayNothing) {
    AudioPlayer& p = MakePlayer();
    AudioClip unknown{test::ToneClip("siren", 0.25)};
    Ref<AudioClip> destroyed;
    {
        AudioClip gone{test::ToneClip("tick", 0.25)};
        // The clip dies at the closing brace while the reference stays. The player must treat such
        // a reference like an empty one, hence the same warning for both cases below.
        destroyed = &gone;
    }
    struct Case {
        Ref<AudioClip> clip;
        const char* warning;
    };
    const Case cases[] = {{nullptr, "Audioclip not attached to script"},
                          {destroyed, "Audioclip not attached to script"},
                          {&unknown, "Can't find audioclip with name : siren"}};
    for (const Case& c : cases) {
        // The three calls cover a one-shot, an immediate main loop and a delayed loop with a
        // postfix. The last must be refused at the call itself, not when its delay is over, which
        // is why no pending loop may remain afterwards.
        for (int call = 0; call < 3; ++call) {
            // A fresh capture for each call makes the count of one line apply to that call alone.
            LogCapture log;
            if (call == 0) p.PlaySound(c.clip);
            if (call == 1) p.PlayLoopSound(c.clip, 0, "");
            if (call == 2) p.PlayLoopSound(c.clip, 1, "x");
            ASSERT_EQ(log.lines.size(), 1u) << c.warning << " call " << call;
            EXPECT_EQ(log.lines[0].level, LogLevel::Warning);
            EXPECT_EQ(log.lines[0].text, c.warning);
        }
    }
    EXPECT_TRUE(headless.voices().empty());
    EXPECT_FALSE(p.delayedLoopPending());
    EXPECT_TRUE(p.loopObjects().empty());
}

TEST_F(SoundPlayer, MainLoopStartsOnceAndStopClearsIt) {
    AudioPlayer& p = MakePlayer();
    p.PlayLoopSound(Library("hum"), 0, "");
    EXPECT_TRUE(mainLoop->isPlaying());
    EXPECT_TRUE(mainLoop->loop);
    EXPECT_EQ(mainLoop->clip, Library("hum"));
    p.PlayLoopSound(Library("tick"), 0, "");  // dropped: the main loop plays
    EXPECT_EQ(mainLoop->clip, Library("hum"));
    // Three seconds are three lengths of hum, so the source can still be playing only because it
    // loops. One voice shows that the dropped tick never started.
    Run(3);
    EXPECT_TRUE(mainLoop->isPlaying());
    EXPECT_EQ(headless.voices().size(), 1u);

    p.StopLoopSound("");
    EXPECT_FALSE(mainLoop->isPlaying());
    EXPECT_FALSE(mainLoop->loop);
    EXPECT_FALSE(mainLoop->clip);
}

TEST_F(SoundPlayer, DelayedLoopCountsGameTimeAndStartsAsTheMainLoop) {
    AudioPlayer& p = MakePlayer();
    p.PlayLoopSound(Library("hum"), 1.0f, "ignored");
    EXPECT_TRUE(p.delayedLoopPending());
    Time::SetTimeScale(0);
    // Five seconds of frames at time scale 0 add no game time, so the whole 1.0 s is still to
    // wait.
    Run(5);
    EXPECT_FLOAT_EQ(p.delayedLoopSeconds(), 1.0f) << "frozen time does not count";
    Time::SetTimeScale(1);
    // This leaves 0.25 s of the delay, so the loop must still be silent here and start within the
    // next single frame.
    Run(0.75);
    EXPECT_FALSE(mainLoop->isPlaying());
    Run(0.25);
    EXPECT_TRUE(mainLoop->isPlaying());
    EXPECT_EQ(mainLoop->clip, Library("hum"));
    EXPECT_TRUE(mainLoop->loop);
    EXPECT_TRUE(p.loopObjects().empty()) << "the postfix of a delayed loop is not kept";
    EXPECT_FLOAT_EQ(p.delayedLoopSeconds(), 0);
    // The flag is not a sign that a countdown is running: it stays set after the loop has started,
    // with the remaining time at 0.
    EXPECT_TRUE(p.delayedLoopPending());
}

TEST_F(SoundPlayer, OnlyTheSecondOfTwoDelayedLoopsPlays) {
    AudioPlayer& p = MakePlayer();
    p.PlayLoopSound(Library("tick"), 0.5f, "");
    // There is one slot for a delayed loop, so this request replaces the tick. At 0.5 s, when the
    // tick would have been due, nothing plays; at 1.0 s hum starts.
    p.PlayLoopSound(Library("hum"), 1.0f, "");
    Run(0.5);
    EXPECT_FALSE(mainLoop->isPlaying());
    Run(0.5);
    EXPECT_EQ(mainLoop->clip, Library("hum"));
    Run(2);
    EXPECT_EQ(headless.voices().size(), 1u);
}

TEST_F(SoundPlayer, DelayedLoopIsDroppedWhenTheMainLoopAlreadyPlays) {
    AudioPlayer& p = MakePlayer();
    p.PlayLoopSound(Library("hum"), 0, "");
    // The request is accepted while hum plays. Whether the main loop is free is settled when the
    // 0.25 s are over, and the tick is then dropped, not kept for later.
    p.PlayLoopSound(Library("tick"), 0.25f, "");
    Run(1);
    EXPECT_EQ(mainLoop->clip, Library("hum"));
}

TEST_F(SoundPlayer, NegativeDelayNeverStartsAndStoppingTheMainLoopClearsIt) {
    AudioPlayer& p = MakePlayer();
    // A negative delay is not counted down: after five seconds it is still -1. The request keeps
    // the slot until the main loop is stopped.
    p.PlayLoopSound(Library("hum"), -1.0f, "");
    Run(5);
    EXPECT_FALSE(mainLoop->isPlaying());
    EXPECT_TRUE(p.delayedLoopPending());
    EXPECT_FLOAT_EQ(p.delayedLoopSeconds(), -1.0f);
    p.StopLoopSound("");
    EXPECT_FALSE(p.delayedLoopPending());
    EXPECT_FLOAT_EQ(p.delayedLoopSeconds(), 0);
}

TEST_F(SoundPlayer, ExtraLoopsLiveOnChildObjectsUntilStopped) {
    AudioPlayer& p = MakePlayer();
    p.PlayLoopSound(Library("hum"), 0, "rain");
    p.PlayLoopSound(Library("go"), 0, "wind");
    ASSERT_EQ(p.loopObjects().size(), 2u);
    SceneObject* rain = p.loopObjects().at("rain").get();
    ASSERT_NE(rain, nullptr);
    EXPECT_EQ(rain->name(), "LoopSoundObject_rain");
    EXPECT_EQ(rain->parent(), &p.object());
    AudioSource& rainSource = rain->RequireComponent<AudioSource>();
    EXPECT_TRUE(rainSource.loop);
    EXPECT_EQ(rainSource.clip, Library("hum"));
    Run(2);
    EXPECT_TRUE(rainSource.isPlaying());
    EXPECT_FALSE(mainLoop->isPlaying()) << "extra loops leave the main loop alone";

    // A repeated start of a running postfix keeps the one loop of that name.
    p.PlayLoopSound(Library("go"), 0, "rain");
    EXPECT_EQ(p.loopObjects().at("rain").get(), rain);
    EXPECT_EQ(rainSource.clip, Library("hum"));

    LogCapture log;
    p.StopLoopSound("never started");
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(p.loopObjects().size(), 2u);

    p.StopLoopSound("rain");
    // The entry leaves the map at once, but the object lives until the frame ends. That is why a
    // Ref is taken next: the raw `rain` and `rainSource` must not be used after that frame.
    EXPECT_EQ(p.loopObjects().count("rain"), 0u);
    Ref<SceneObject> rainRef = rain;
    engine.Frame(0);
    EXPECT_FALSE(rainRef) << "destroyed at the end of the frame";
    EXPECT_EQ(headless.voices().size(), 1u) << "only the wind plays on";
}

TEST_F(SoundPlayer, PitchReachesTheMainLoopOnlyAndVolumeReachesEveryLoop) {
    AudioPlayer& p = MakePlayer();
    p.PlayLoopSound(Library("hum"), 0, "");
    p.PlayLoopSound(Library("hum"), 0, "rain");
    AudioSource& rain = p.loopObjects().at("rain")->RequireComponent<AudioSource>();
    p.SetLoopPitch(1.5f);
    p.SetLoopVolume(0.25f);
    EXPECT_FLOAT_EQ(mainLoop->pitch, 1.5f);
    EXPECT_FLOAT_EQ(rain.pitch, 1);
    EXPECT_FLOAT_EQ(mainLoop->volume, 0.25f);
    EXPECT_FLOAT_EQ(rain.volume, 0.25f);
    EXPECT_FLOAT_EQ(oneShots->volume, 1);
    // A frame of zero length hands the new source values to the voices without moving playback on,
    // so no clip can end in between.
    engine.Frame(0);
    for (const HeadlessVoice& v : headless.voices()) EXPECT_FLOAT_EQ(v.params.gain, 0.25f);
}

TEST_F(SoundPlayer, MuteSoundsSwitchesEveryListedSourceTogether) {
    AudioPlayer& p = MakePlayer();
    p.PlaySound(Library("hum"));
    p.PlayLoopSound(Library("hum"), 0, "");
    // Muting comes first and unmuting second, so the gain must go to 0 and return to 1. The
    // one-shot and the loop both keep their voices throughout, as zero-length frames use up none
    // of hum's second.
    for (bool flag : {true, false}) {
        p.MuteSounds(flag);
        EXPECT_EQ(oneShots->mute, flag);
        EXPECT_EQ(mainLoop->mute, flag);
        engine.Frame(0);
        for (const HeadlessVoice& v : headless.voices())
            EXPECT_FLOAT_EQ(v.params.gain, flag ? 0 : 1);
    }
}

// Plays the tick through the player every frame, as the game's countdown does.
class Ticker : public Component {
  public:
    // The call is made from a component callback, so a missing source is met inside the engine's
    // frame and not in the test body. Two frames must give two error lines, which also shows that
    // the component goes on being called after the first.
    void EveryFrame() override {
        AudioPlayer::Instance->PlaySound(Resources::Load<AudioClip>("Sounds/tick"));
    }
};

TEST_F(SoundPlayer, AMissingSourceInTheSceneIsOneErrorLinePerCallNotACrash) {
    AudioPlayer& p = MakePlayer();
    p.oneShotSoundsSource = nullptr;
    engine.scene().CreateObject("Game").AddComponent<Ticker>();
    LogCapture log;
    engine.Frame(0.25f);
    engine.Frame(0.25f);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(headless.voices().empty());
}

TEST_F(SoundPlayer, ASceneFileWiresThePlayerToItsSources) {
    // The type names in the scene text can be resolved only once they are registered, so this has
    // to come before the load.
    RegisterServicesComponents();
    SceneFileResult r = LoadSceneText(engine.scene(), R"({"objects": [{"name": "Audio",
        "children": [{"name": "OneShots", "components": [{"type": "AudioSource"}]},
                     {"name": "Loop", "components": [{"type": "AudioSource"}]}],
        "components": [{"type": "AudioPlayer", "fields": {"oneShotSoundsSource": "Audio/OneShots",
            "loopSoundSource": "Audio/Loop", "sources": ["Audio/OneShots", "Audio/Loop"]}}]}]})",
                                      "audio.scene.json");
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_TRUE(AudioPlayer::Instance);
    AudioPlayer& p = *AudioPlayer::Instance;
    EXPECT_EQ(p.sounds.size(), 3u);
    p.PlaySound(Library("tick"));
    p.PlayLoopSound(Library("hum"), 0, "");
    p.MuteSounds(true);
    EXPECT_TRUE(p.oneShotSoundsSource->isPlaying());
    EXPECT_TRUE(p.loopSoundSource->isPlaying());
    // The list keeps the order of the scene text, so index 1 is the loop source.
    EXPECT_TRUE(p.sources[1]->mute);
}

}  // namespace
}  // namespace korvel
