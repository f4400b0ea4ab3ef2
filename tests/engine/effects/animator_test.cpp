// The animator's triggers, clips, transitions and end events, stepped by the engine.
#include "engine/effects/animator.h"

#include <gtest/gtest.h>

#include "engine/component_api.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/scene_file.h"

namespace korvel {
namespace {

// Records the end events it is sent.
class DoorsProbe : public Component {
  public:
    int opened = 0;
    int lastArgument = 0;
    void OpenDoors() { ++opened; }
    void Count(int n) { lastArgument = n; }
    // End events and Invoke find operations by these registered names, not by the C++ ones; Count
    // also shows that an argument is converted to the parameter's type.
    static void Describe(Fields<DoorsProbe>& f) {
        f.Operation("OpenDoors", &DoorsProbe::OpenDoors).Operation("Count", &DoorsProbe::Count);
    }
};

// A train: "LaunchTrain" arrives (and opens the doors at the end), "depart" leaves only from
// the arrival, "reset" puts it home from anywhere.
constexpr const char* kTrain = R"({"objects": [{"name": "Train1", "components": [
  {"type": "DoorsProbe"},
  {"type": "Animator", "fields": {
    "clips": [
      {"name": "Arrive", "trigger": "LaunchTrain", "endComponent": "DoorsProbe", "endOperation": "OpenDoors",
       "keys": [{"time": 0, "position": [0, 0, -100]}, {"time": 2, "position": [0, 0, 0], "eulerAngles": [0, 90, 0]}]},
      {"name": "Leave", "keys": [{"time": 0, "position": [0, 0, 0]}, {"time": 1, "position": [0, 0, 50]}]},
      {"name": "Home", "trigger": "reset", "keys": [{"time": 0, "position": [0, 0, -100]}]}],
    "transitions": [{"from": "Arrive", "trigger": "depart", "to": "Leave"}]}}]}]})";

// Gives each test a fresh engine and steps it by hand, so clip times follow from the number of
// frames and not from the wall clock.
class AnimatorTest : public ::testing::Test {
  protected:
    AnimatorTest() {
        // Scene text names its component types, so they have to be registered before a test loads
        // the train.
        RegisterRenderComponents();
        ComponentTypes::Register<DoorsProbe>("DoorsProbe");
    }
    // The time scale is global and would leave later tests frozen if a test failed to restore it.
    ~AnimatorTest() override { Time::SetTimeScale(1); }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
    SceneObject& LoadTrain() {
        SceneFileResult r = LoadSceneText(engine.scene(), kTrain, "train.scene.json");
        // A non-fatal check, since gtest's fatal ones can only be used in functions returning void
        // and this one returns a reference.
        EXPECT_TRUE(r.ok) << r.error;
        return *engine.scene().FindByName("Train1");
    }
    Engine engine;
};

TEST_F(AnimatorTest, ATriggerPlaysItsClipAndTheEndEventCallsTheOperationOnce) {
    SceneObject& train = LoadTrain();
    Animator& anim = train.RequireComponent<Animator>();
    DoorsProbe& doors = train.RequireComponent<DoorsProbe>();
    Frames(1);
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_EQ(train.placement().localPosition(), Vector3());  // no default clip: stays as placed

    anim.SetTrigger("LaunchTrain");
    // SetTrigger places the object itself, with no frame in between.
    EXPECT_EQ(train.placement().localPosition(), Vector3(0, 0, -100));  // the first key at once
    // Ten frames are 1 s, half of the 2 s clip: z goes from -100 to -50 and the turn from 0 to 45
    // degrees.
    Frames(10);
    EXPECT_TRUE(ApproxEqual(train.placement().localPosition(), {0, 0, -50}, 1e-3f));
    EXPECT_NEAR(train.placement().localEulerAngles().y, 45, 1e-2f);
    EXPECT_EQ(doors.opened, 0);
    // 2.2 s in all, past the end at 2 s; the extra frames would expose an end event that fires
    // again while the last pose is held.
    Frames(12);
    EXPECT_TRUE(
        ApproxEqual(train.placement().localPosition(), {0, 0, 0}, 1e-4f));  // holds the last key
    EXPECT_EQ(doors.opened, 1);
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_EQ(anim.currentClip(), "Arrive");

    anim.SetTrigger("depart");  // allowed from the arrival
    // 0.5 s of the 1 s departure, so half of 50.
    Frames(5);
    EXPECT_EQ(anim.currentClip(), "Leave");
    EXPECT_TRUE(ApproxEqual(train.placement().localPosition(), {0, 0, 25}, 1e-3f));
    anim.SetTrigger("reset");  // from any clip, replacing the one playing
    Frames(20);
    EXPECT_EQ(train.placement().localPosition(), Vector3(0, 0, -100));
    // Neither "Leave" nor "Home" has an end event, so the count from the arrival stands.
    EXPECT_EQ(doors.opened, 1);
}

TEST_F(AnimatorTest, ATriggerWaitsForATransitionThatTakesItUnlessItIsReset) {
    SceneObject& train = LoadTrain();
    Animator& anim = train.RequireComponent<Animator>();
    // The only transition taking "depart" starts at "Arrive", and no clip has been played yet.
    anim.SetTrigger("depart");  // nothing leads to "Leave" from here: kept
    Frames(2);
    EXPECT_TRUE(anim.isTriggerSet("depart"));
    EXPECT_EQ(anim.currentClip(), "");

    anim.SetTrigger("LaunchTrain");
    // The trigger just set is used at once, but the older "depart" has to wait for the next frame.
    EXPECT_EQ(anim.currentClip(), "Arrive");
    Frames(1);  // one transition at a time: the kept "depart" moves on from the arrival
    EXPECT_EQ(anim.currentClip(), "Leave");
    EXPECT_FALSE(anim.isTriggerSet("depart"));

    anim.SetTrigger("reset");
    // "Home" is playing now and has no way to "Leave", so this trigger is kept until ResetTrigger
    // drops it. Otherwise the arrival started below would move on to "Leave" within the three
    // frames.
    anim.SetTrigger("depart");
    ComponentTypes::Invoke(anim, "ResetTrigger", "depart");  // scene data may call it too
    anim.SetTrigger("LaunchTrain");
    Frames(3);
    EXPECT_EQ(anim.currentClip(), "Arrive");
    EXPECT_FALSE(anim.isTriggerSet("depart"));

    LogCapture log;
    anim.SetTrigger("Fly");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no clip for the trigger \"Fly\""));
    // A trigger that neither a clip nor a transition uses is dropped with the warning, not kept
    // waiting.
    EXPECT_FALSE(anim.isTriggerSet("Fly"));
}

TEST_F(AnimatorTest, ClipsStandStillWhileTimeIsFrozen) {
    SceneObject& train = LoadTrain();
    Animator& anim = train.RequireComponent<Animator>();
    DoorsProbe& doors = train.RequireComponent<DoorsProbe>();
    anim.SetTrigger("LaunchTrain");
    Frames(10);
    Time::SetTimeScale(0);
    // 5 s of unscaled time pass, more than enough to finish the clip if it ignored the time scale.
    Frames(50);
    EXPECT_TRUE(ApproxEqual(train.placement().localPosition(), {0, 0, -50}, 1e-3f));
    EXPECT_NEAR(anim.clipTime(), 1, 1e-4f);
    EXPECT_EQ(doors.opened, 0);
    Time::SetTimeScale(1);
    // The clip resumes from 1 s and reaches 2.1 s, just past its end, so the event comes once.
    Frames(11);
    EXPECT_EQ(doors.opened, 1);
}

TEST_F(AnimatorTest, ALoopingClipStartsOverAndCallsItsEndEventEachRound) {
    SceneObject& o = engine.scene().CreateObject("Fan");
    DoorsProbe& probe = o.AddComponent<DoorsProbe>();
    Animator& anim = o.AddComponent<Animator>();
    AnimationClip spin;
    spin.name = "Spin";
    spin.loop = true;
    spin.duration = 1;  // longer than the keys: holds the last key until the end
    spin.keys.push_back({0, {0, 0, 0}, {}});
    spin.keys.push_back({0.5f, {0, 2, 0}, {}});
    spin.endComponent = "DoorsProbe";
    spin.endOperation = "OpenDoors";
    anim.clips.push_back(spin);
    // Set after the component was added but before any frame, which is early enough for it to
    // start by itself.
    anim.defaultClip = "Spin";  // plays from the first frame
    Frames(4, 0.2f);            // 0.8 s
    EXPECT_EQ(o.placement().localPosition(), Vector3(0, 2, 0));
    EXPECT_EQ(probe.opened, 0);
    Frames(2, 0.2f);  // 1.2 s: one round done, 0.2 s into the next
    EXPECT_EQ(probe.opened, 1);
    // 0.2 s into keys that span 0.5 s: 2 * 0.2 / 0.5 = 0.8. The time beyond the end is carried
    // into the next round, not thrown away.
    EXPECT_TRUE(ApproxEqual(o.placement().localPosition(), {0, 0.8f, 0}, 1e-4f));
    EXPECT_TRUE(anim.isPlaying());
    // Reaches 2.2 s, so the end at 2 s has passed and the third round has begun.
    Frames(5, 0.2f);
    EXPECT_EQ(probe.opened, 2);
}

TEST_F(AnimatorTest, EndEventsPassTheirArgumentAndBrokenOnesAreOneErrorLine) {
    SceneObject& o = engine.scene().CreateObject("Lift");
    DoorsProbe& probe = o.AddComponent<DoorsProbe>();
    Animator& anim = o.AddComponent<Animator>();
    AnimationClip up;
    up.name = "Up";
    up.trigger = "go";
    up.keys.push_back({0, {0, 0, 0}, {}});
    up.keys.push_back({0.1f, {0, 1, 0}, {}});
    up.endComponent = "DoorsProbe";
    up.endOperation = "Count";
    // The argument is JSON text, so this arrives in Count as the number 3.
    up.endArgument = "3";
    anim.clips.push_back(up);
    anim.SetTrigger("go");
    Frames(2);
    EXPECT_EQ(probe.lastArgument, 3);

    // First the component is absent, then it is present but lacks the operation; either must be
    // reported once and leave the motion itself intact.
    for (const char* component : {"Missing", "DoorsProbe"}) {
        anim.clips.at(0).endComponent = component;
        anim.clips.at(0).endOperation = "Arrived";  // no such operation on DoorsProbe either
        anim.SetTrigger("go");
        // Captures from here on, so the single error counted belongs to the end event of this
        // round.
        LogCapture log;
        // The clip ends by the second frame; the third shows that the error is not repeated while
        // the last key is held.
        Frames(3);
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << component;
        EXPECT_EQ(o.placement().localPosition(), Vector3(0, 1, 0));
    }

    // The unknown target is accepted when the transition is added and only raises the error once a
    // trigger leads to it.
    anim.transitions.push_back({"", "sideways", "Nowhere"});
    EXPECT_THROW(anim.SetTrigger("sideways"), EngineError);
}

TEST_F(AnimatorTest, SceneFilesRefuseBrokenClipsAndKeepGoodOnesThroughADump) {
    struct Case {
        const char* fields;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"clips": [{"keys": [{"time": 2}, {"time": 1}]}]})", "must not go back"},
        {R"({"clips": [{"endOperation": "OpenDoors"}]})", "needs an endComponent"},
        {R"({"clips": [{"endComponent": "A", "endOperation": "B", "endArgument": "{oops"}]})",
         "not valid JSON"},
        {R"({"transitions": [{"from": "A", "trigger": "go"}]})", "must name a clip"},
        {R"({"transitions": [{"to": "A"}]})", "must not be empty"},
    };
    for (const Case& c : cases) {
        // Wraps the fields of each case in an otherwise valid scene, so the reason found in the
        // error comes from the animator's own checks.
        std::string text =
            std::string(
                R"({"objects": [{"name": "X", "components": [{"type": "Animator", "fields": )") +
            c.fields + "}]}]}";
        SceneFileResult r = LoadSceneText(engine.scene(), text, "bad.scene.json");
        EXPECT_FALSE(r.ok) << c.fields;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    }

    Animator& anim = LoadTrain().RequireComponent<Animator>();
    const ComponentType* type = ComponentTypes::Of(anim);
    ASSERT_NE(type, nullptr);
    Animator copy;
    // Copies the animator through JSON field by field, using the same type description that lists
    // its fields; `copy` belongs to no scene object. A field that is written in a form its reader
    // does not accept would show up here.
    for (const FieldInfo& f : type->fields) {
        Json written;
        f.write(anim, written);
        f.read(copy, written, FieldReader{});
    }
    // The sizes are checked fatally because the elements are read next.
    ASSERT_EQ(copy.clips.size(), 3u);
    EXPECT_EQ(copy.clips.at(0).endOperation, "OpenDoors");
    EXPECT_EQ(copy.clips.at(0).keys.at(1).eulerAngles, Vector3(0, 90, 0));
    ASSERT_EQ(copy.transitions.size(), 1u);
    EXPECT_EQ(copy.transitions.at(0).to, "Leave");
}

}  // namespace
}  // namespace korvel
