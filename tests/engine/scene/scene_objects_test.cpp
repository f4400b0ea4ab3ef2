/*
 * Follows scene objects and their components through creation, activation, frames, taps, copying
 * and destruction, and through faults inside a callback. Recorder components write their callbacks
 * into one Journal, reached through a global pointer that the fixture sets, so the order across
 * several objects can be compared as a list of entries such as "a:frame". Engine::Frame runs the
 * per-frame callbacks and ends deferred destruction. Tests clear the journal between steps so that
 * only the entries of the step in question are compared.
 */
#include <gtest/gtest.h>

#include "engine/component_api.h"

using namespace korvel;

namespace {

// Records every callback it receives, in order, into a shared journal.
struct Journal {
    std::vector<std::string> entries;
    void Add(const std::string& who, const char* what) { entries.push_back(who + ":" + what); }
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(entries.begin(), entries.end(), entry));
    }
};
// The callbacks take no argument that could carry the fixture's journal, so Recorder finds it
// here. While this is null, Note drops the entry.
Journal* gJournal = nullptr;

class Recorder : public Component {
  public:
    std::string id = "r";
    int value = 0;
    Ref<SceneObject> other;
    void OnCreate() override { Note("create"); }
    void OnEnabled() override { Note("enabled"); }
    void OnDisabled() override { Note("disabled"); }
    void BeforeFirstFrame() override { Note("first"); }
    void EveryFrame() override { Note("frame"); }
    void AfterUpdate() override { Note("after"); }
    void OnTap() override { Note("tap"); }
    void OnDestroy() override { Note("destroy"); }
    void Note(const char* what) {
        if (gJournal) gJournal->Add(id, what);
    }
    // A copy takes over the declared fields. The copy test depends on this for value, and for
    // other, which has to be declared to be pointed at the matching object in the copy.
    static void Describe(Fields<Recorder>& f) {
        f.Field("id", &Recorder::id)
            .Field("value", &Recorder::value)
            .Field("other", &Recorder::other);
    }
};

class SceneObjects : public ::testing::Test {
  protected:
    void SetUp() override {
        gJournal = &journal;
        ComponentTypes::Register<Recorder>("Recorder");
    }
    // The engine is a member and is destroyed only after TearDown. With the pointer already null,
    // callbacks during that destruction cannot write to the journal.
    void TearDown() override { gJournal = nullptr; }
    Journal journal;
    Engine engine;
};

TEST_F(SceneObjects, CallbacksFollowTheFrameOrderOncePerPhase) {
    auto& a = engine.scene().CreateObject("A").AddComponent<Recorder>();
    a.id = "a";  // OnCreate already ran with the default id
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"r:create", "r:enabled"}));
    journal.entries.clear();
    engine.Frame(0.1f);
    engine.Frame(0.1f);
    EXPECT_EQ(journal.entries,
              (std::vector<std::string>{"a:first", "a:frame", "a:after", "a:frame", "a:after"}));
}

TEST_F(SceneObjects, ComponentsRunInCreationOrder) {
    for (const char* id : {"x", "y", "z"}) {
        auto& r = engine.scene().CreateObject(id).AddComponent<Recorder>();
        r.id = id;
    }
    // This frame uses up the one-time BeforeFirstFrame callbacks, so that the compared list holds
    // only the entries that come back each frame.
    engine.Frame(0.1f);
    journal.entries.clear();
    engine.Frame(0.1f);
    // The order goes phase by phase and not object by object: x, y and z all finish EveryFrame
    // before the first AfterUpdate, so AfterUpdate can rely on the others having moved on.
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"x:frame", "y:frame", "z:frame", "x:after",
                                                         "y:after", "z:after"}));
}

TEST_F(SceneObjects, DeactivatingAParentSilencesTheSubtreeAndReactivatingWakesIt) {
    SceneObject& parent = engine.scene().CreateObject("P");
    SceneObject& child = engine.scene().CreateObject("C", &parent);
    auto& r = child.AddComponent<Recorder>();
    r.id = "c";
    engine.Frame(0.1f);
    parent.SetActive(false);
    // The child's own switch stays on while its parent is off. This is what lets it wake again
    // with the parent without anyone having to remember its earlier state.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_FALSE(r.isActiveAndEnabled());
    journal.entries.clear();
    engine.Frame(0.1f);
    EXPECT_EQ(journal.Count("c:frame"), 0);
    parent.SetActive(true);
    engine.Frame(0.1f);
    EXPECT_EQ(journal.Count("c:enabled"), 1);
    EXPECT_EQ(journal.Count("c:frame"), 1);
    EXPECT_EQ(journal.Count("c:first"), 0);  // only once in a component's life
}

TEST_F(SceneObjects, AComponentOnAnInactiveObjectIsCreatedOnFirstActivation) {
    SceneObject& o = engine.scene().CreateObject("O");
    o.SetActive(false);
    o.AddComponent<Recorder>();
    // Creation is put off, not skipped: adding the component to an inactive object runs no
    // callback at all, and OnCreate comes with the first activation.
    EXPECT_TRUE(journal.entries.empty());
    o.SetActive(true);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"r:create", "r:enabled"}));
}

TEST_F(SceneObjects, DeferredDestroyWaitsForTheEndOfTheFrameAndReferencesTurnAbsent) {
    SceneObject& o = engine.scene().CreateObject("O");
    SceneObject& child = engine.scene().CreateObject("Child", &o);
    // A Ref does not keep its object alive; it tests false once the object is gone. That is why
    // these can be held across the destruction and asked afterwards.
    Ref<SceneObject> ref = &o, childRef = &child;
    Ref<Recorder> comp = &child.AddComponent<Recorder>();
    // Only the parent is named, but the child and its component go with it. Until the frame has
    // ended, all three can still be used.
    engine.scene().Destroy(o);
    EXPECT_TRUE(ref);
    engine.Frame(0.1f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(comp);
    EXPECT_EQ(journal.Count("r:destroy"), 1);
    EXPECT_EQ(engine.scene().objectCount(), 0u);
}

TEST_F(SceneObjects, DestroyAtOnceRemovesFromSearchesImmediately) {
    SceneObject& o = engine.scene().CreateObject("Gone");
    o.SetTag("Player");
    // No frame runs between this call and the searches, so the object must leave the name and tag
    // lookups within the call itself.
    engine.scene().DestroyAtOnce(o);
    EXPECT_EQ(engine.scene().FindByName("Gone"), nullptr);
    EXPECT_EQ(engine.scene().FindByTag("Player"), nullptr);
}

TEST_F(SceneObjects, SearchesByNameTagTypeAndChildPath) {
    SceneObject& root = engine.scene().CreateObject("Root");
    SceneObject& car = engine.scene().CreateObject("Car", &root);
    SceneObject& anchor = engine.scene().CreateObject("targetFixedPosition", &car);
    car.SetTag("Player");
    car.AddComponent<Recorder>();
    EXPECT_EQ(engine.scene().FindByName("Car"), &car);
    EXPECT_EQ(engine.scene().FindByTag("Player"), &car);
    EXPECT_EQ(engine.scene().FindComponentOfType<Recorder>()->objectOrNull(), &car);
    EXPECT_EQ(car.FindChild("targetFixedPosition"), &anchor);
    // A path given to FindChild starts below the object it is called on, while one given to
    // FindByPath starts with the name of the root.
    EXPECT_EQ(root.FindChild("Car/targetFixedPosition"), &anchor);
    EXPECT_EQ(engine.scene().FindByPath("Root/Car/targetFixedPosition"), &anchor);
    EXPECT_EQ(car.FindChild("missing"), nullptr);
    root.SetActive(false);
    EXPECT_EQ(engine.scene().FindByName("Car"), nullptr);  // searches see active objects only
    EXPECT_EQ(engine.scene().FindByPath("Root/Car"), &car);
}

TEST_F(SceneObjects, CopyIsDeepAndRemapsReferencesInsideTheCopy) {
    SceneObject& original = engine.scene().CreateObject("Bot");
    original.SetTag("AICars");
    original.SetLayer(3);
    SceneObject& wheel = engine.scene().CreateObject("Wheel", &original);
    wheel.placement().SetLocalPosition({1, 0, 0});
    SceneObject& outside = engine.scene().CreateObject("Outside");
    auto& r = original.AddComponent<Recorder>();
    r.value = 7;
    r.other = &wheel;
    auto& r2 = wheel.AddComponent<Recorder>();
    r2.other = &outside;

    SceneObject& copy = engine.scene().Copy(original, nullptr, {10, 0, 0}, Quaternion::Identity());
    EXPECT_EQ(copy.name(), "Bot");
    EXPECT_EQ(copy.tag(), "AICars");
    EXPECT_EQ(copy.layer(), 3);
    SceneObject* copiedWheel = copy.FindChild("Wheel");
    ASSERT_NE(copiedWheel, nullptr);
    EXPECT_NE(copiedWheel, &wheel);
    // The copied root stands at (10, 0, 0) without a turn, and the wheel keeps its local (1, 0,
    // 0), which gives (11, 0, 0).
    EXPECT_TRUE(ApproxEqual(copiedWheel->placement().position(), {11, 0, 0}));
    auto* cr = copy.GetComponent<Recorder>();
    ASSERT_NE(cr, nullptr);
    EXPECT_EQ(cr->value, 7);
    EXPECT_EQ(cr->other.get(), copiedWheel);  // inside the copy: points at the copy
    EXPECT_EQ(copiedWheel->GetComponent<Recorder>()->other.get(), &outside);  // outside: kept
}

// A copy added under the object it copies would walk into itself without end.
TEST_F(SceneObjects, ACopyIntoTheOriginalOrOneOfItsChildrenIsRefused) {
    SceneObject& original = engine.scene().CreateObject("Spawner");
    SceneObject& child = engine.scene().CreateObject("Row", &original);
    engine.scene().CreateObject("Seat", &child);
    EXPECT_THROW(engine.scene().Copy(original, &original), EngineError);
    // Seat is a grandchild of the original, so a check of the direct parent alone would let this
    // through; the whole chain of ancestors counts.
    EXPECT_THROW(engine.scene().Copy(original, child.FindChild("Seat")), EngineError);
    // The refusal has to come before anything is created, so both objects still have their single
    // child.
    EXPECT_EQ(original.children().size(), 1u);
    EXPECT_EQ(child.children().size(), 1u);
    SceneObject& beside =
        engine.scene().Copy(child, &original);  // a child copied beside itself is fine
    EXPECT_EQ(original.children().size(), 2u);
    EXPECT_NE(beside.FindChild("Seat"), nullptr);
}

TEST_F(SceneObjects, SurvivorsStayWhenTheSceneIsCleared) {
    SceneObject& keep = engine.scene().CreateObject("Keep");
    keep.MarkSurviveLoads();
    engine.scene().CreateObject("Drop");
    engine.scene().Clear(true);
    EXPECT_EQ(engine.scene().FindByName("Keep"), &keep);
    EXPECT_EQ(engine.scene().FindByName("Drop"), nullptr);
}

TEST_F(SceneObjects, ManyCreatesAndDestroysKeepTheTablesConsistent) {
    std::vector<Ref<SceneObject>> refs;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 500; ++i) refs.push_back(&engine.scene().CreateObject("o"));
        // Handles from earlier rounds stay in the list, so half of the even ones are already gone
        // and must be tested before use. Each round adds 500 objects and destroys the 250 new ones
        // at even positions, leaving 250, then 500, then 750.
        for (std::size_t i = 0; i < refs.size(); i += 2)
            if (refs[i]) engine.scene().DestroyAtOnce(*refs[i]);
        engine.Frame(0.01f);
    }
    std::size_t live = 0;
    for (auto& r : refs) live += static_cast<bool>(r);
    // A handle to a destroyed object that wrongly matched a newer one would push live above the
    // scene's own count.
    EXPECT_EQ(live, engine.scene().objectCount());
    EXPECT_EQ(engine.scene().roots().size(), live);
}

// ---- the error policy ----

class Broken : public Component {
  public:
    Ref<SceneObject> missing;
    List<int> values{1, 2, 3};
    // Serves as a switch for the first frame: it is 5 until EveryFrame first runs and 0 from then
    // on.
    int index = 5;
    int framesAfter = 0;
    void EveryFrame() override {
        // The switch is turned before the fault, because nothing after the fault runs; otherwise
        // each frame would stop at the same place. In the first frame framesAfter stays 0. In the
        // second it becomes 1, and index 11 is asked of a list of three.
        if (index == 5) {
            index = 0;
            missing->SetActive(false);  // absent reference
        }
        framesAfter++;
        (void)values[framesAfter + 10];  // out of range from the second frame on
    }
};

TEST_F(SceneObjects, ABrokenPreconditionInACallbackIsOneErrorLineAndTheFrameGoesOn) {
    ComponentTypes::Register<Broken>("Broken");
    LogCapture log;
    SceneObject& o = engine.scene().CreateObject("Faulty");
    // Created before the Recorder, so it also runs before it, and the Recorder's entries show that
    // the frame went on past the fault.
    auto& broken = o.AddComponent<Broken>();
    auto& after = engine.scene().CreateObject("After").AddComponent<Recorder>();
    after.id = "after";
    engine.Frame(0.1f);
    engine.Frame(0.1f);
    ASSERT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Faulty: Broken.EveryFrame: an absent reference was used"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Faulty: Broken.EveryFrame: index 11 is out of range"));
    EXPECT_EQ(journal.Count("after:frame"), 2);  // later components still ran
    // The first fault left the callback before the increment, and it did not switch the component
    // off, since the second frame got as far as counting.
    EXPECT_EQ(broken.framesAfter, 1);
}

// Taps run after BeforeFirstFrame and before the frame's updates; a tap that finds no active
// object is dropped with a warning naming the path and the frame.
TEST_F(SceneObjects, TapsRunBeforeTheUpdatesAndAMissedTapIsAWarning) {
    engine.scene().CreateObject("Start").AddComponent<Recorder>().id = "start";
    SceneObject& hidden = engine.scene().CreateObject("Hidden");
    hidden.AddComponent<Recorder>().id = "hidden";
    hidden.SetActive(false);
    // Drops the entries from creating both components and from switching Hidden off, so any entry
    // of Hidden in the list below would come from the frame.
    journal.entries.clear();
    auto tap = [](const std::string& path) {
        InputEvent e;
        e.type = InputEvent::Type::Tap;
        e.widget = path;
        return e;
    };
    LogCapture log;
    engine.Frame(0.01f, {tap("Start"), tap("Hidden"), tap("Nowhere")});
    EXPECT_EQ(journal.entries,
              (std::vector<std::string>{"start:first", "start:tap", "start:frame", "start:after"}));
    // The counter has already moved on when Frame returns, so the frame that handled the taps has
    // the number before it.
    const std::string frame = std::to_string(Time::frameCount() - 1);  // numbered from 0
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "tap on \"Hidden\" at frame " + frame +
                                                    " dropped: the object is inactive"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "tap on \"Nowhere\" at frame " + frame +
                                                    " dropped: no object has that path"));
}

}  // namespace
