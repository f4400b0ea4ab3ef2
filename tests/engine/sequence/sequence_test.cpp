/*
 * Drives coroutine sequences and the clock by calling Engine::Frame by hand, so every wait is
 * measured in simulated seconds and no test sleeps. A shared component records a string at each
 * point its coroutines reach, and the tests compare that record after a known number of frames.
 * Time scale is set through static calls, so a test that changes it is followed by tests that
 * build a new Engine.
 */
#include <gtest/gtest.h>

#include "engine/component_api.h"

using namespace korvel;

namespace {

class Runner : public Component {
  public:
    std::vector<std::string> steps;
    // Never finishes by itself, so only a stop, a deactivation or destruction ends it. The tag is
    // taken by value because the coroutine frame then holds its own copy across waits.
    Sequence Ticks(std::string tag, float seconds) {
        for (int i = 0;; ++i) {
            steps.push_back(tag + std::to_string(i));
            co_await WaitSeconds{seconds};
        }
    }
    Sequence Frames() {
        steps.push_back("f0");
        co_await NextFrame{};
        steps.push_back("f1");
        co_await NextFrame{};
        steps.push_back("f2");
    }
    Sequence Load(AsyncOperation op) {
        steps.push_back("waiting");
        co_await op;
        steps.push_back("loaded");
    }
    Sequence Throws() {
        // Waiting first puts the fault in a resume made by Frame, not inside StartSequence.
        co_await NextFrame{};
        List<int> empty;
        (void)empty[0];
        steps.push_back("unreachable");
    }
};

TEST(Sequences, RunToTheFirstWaitAtOnceThenOncePerFrame) {
    Engine engine;
    auto& r = engine.scene().CreateObject("R").AddComponent<Runner>();
    r.StartSequence(r.Frames());
    EXPECT_EQ(r.steps, (std::vector<std::string>{"f0"}));
    engine.Frame(0.1f);
    EXPECT_EQ(r.steps, (std::vector<std::string>{"f0", "f1"}));
    engine.Frame(0.1f);
    engine.Frame(0.1f);
    EXPECT_EQ(r.steps, (std::vector<std::string>{"f0", "f1", "f2"}));
    EXPECT_EQ(engine.scene().sequences().count(), 0u);
}

TEST(Sequences, ScaledWaitsStandStillWhileTimeIsFrozen) {
    Engine engine;
    auto& r = engine.scene().CreateObject("R").AddComponent<Runner>();
    r.StartSequence(r.Ticks("t", 1.0f), "tick");
    Time::SetTimeScale(0);
    for (int i = 0; i < 100; ++i) engine.Frame(0.1f);
    EXPECT_EQ(r.steps.size(), 1u);
    Time::SetTimeScale(1);
    // Ten frames of 0.1 s add up to the 1 s wait, so "t1" joins "t0"; the 100 frozen frames
    // counted for nothing.
    for (int i = 0; i < 10; ++i) engine.Frame(0.1f);
    EXPECT_EQ(r.steps.size(), 2u);
}

TEST(Sequences, StopByNameLeavesTheOthersRunning) {
    Engine engine;
    auto& r = engine.scene().CreateObject("R").AddComponent<Runner>();
    r.StartSequence(r.Ticks("a", 0.1f), "A");
    r.StartSequence(r.Ticks("b", 0.1f), "B");
    r.StopSequence("A");
    // Each frame covers one 0.1 s wait: B goes from "b0" to "b1" and then "b2", while A stays at
    // "a0".
    engine.Frame(0.1f);
    engine.Frame(0.1f);
    EXPECT_EQ(std::count(r.steps.begin(), r.steps.end(), "a1"), 0);
    EXPECT_EQ(std::count(r.steps.begin(), r.steps.end(), "b2"), 1);
}

TEST(Sequences, EndWithTheirObjectAndWhenItIsDeactivated) {
    Engine engine;
    SceneObject& o = engine.scene().CreateObject("R");
    auto& r = o.AddComponent<Runner>();
    r.StartSequence(r.Ticks("t", 0.1f));
    o.SetActive(false);
    EXPECT_EQ(engine.scene().sequences().count(), 0u);
    o.SetActive(true);
    r.StartSequence(r.Ticks("u", 0.1f));
    engine.scene().DestroyAtOnce(o);
    engine.Frame(0.1f);  // must not resume into the destroyed component
    EXPECT_EQ(engine.scene().sequences().count(), 0u);
}

TEST(Sequences, WaitForAnAsynchronousOperation) {
    Engine engine;
    auto& r = engine.scene().CreateObject("R").AddComponent<Runner>();
    AsyncOperation op;
    r.StartSequence(r.Load(op));
    engine.Frame(0.1f);
    EXPECT_EQ(r.steps.back(), "waiting");
    // Load received a copy of the operation, so this reaches the waiting coroutine only because
    // copies share one state.
    op.state()->done = true;
    engine.Frame(0.1f);
    EXPECT_EQ(r.steps.back(), "loaded");
}

TEST(Sequences, AFaultInsideASequenceIsReportedAndEndsIt) {
    Engine engine;
    LogCapture log;
    auto& r = engine.scene().CreateObject("R").AddComponent<Runner>();
    r.StartSequence(r.Throws(), "Fragile");
    engine.Frame(0.1f);
    // A second frame shows that the ended sequence is not resumed and its error not logged again.
    engine.Frame(0.1f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "R: component.Fragile: index 0 is out of range"));
    EXPECT_TRUE(r.steps.empty());
}

TEST(Time, PhysicsStepsFollowScaledTimeWithAnAccumulator) {
    Engine engine;
    struct Counter : Component {
        int steps = 0;
        void PhysicsStep() override { ++steps; }
    };
    auto& c = engine.scene().CreateObject("C").AddComponent<Counter>();
    engine.Frame(0);                                   // first frame: BeforeFirstFrame
    for (int i = 0; i < 10; ++i) engine.Frame(0.05f);  // 0.5 s: 25 steps of 0.02 s
    EXPECT_EQ(c.steps, 25);
    Time::SetTimeScale(0);
    // A full second at scale 0 adds nothing to the accumulator, so no physics step runs, yet the
    // unscaled frame time still reports it.
    engine.Frame(1.0f);
    EXPECT_EQ(c.steps, 25);
    EXPECT_EQ(Time::frameTime(), 0);
    EXPECT_FLOAT_EQ(Time::unscaledFrameTime(), 1.0f);
    Time::SetTimeScale(-3);
    EXPECT_EQ(Time::timeScale(), 0);
}

}  // namespace
