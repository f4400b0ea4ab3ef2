// The train cycle: countdown, launch, stop, departure, reload or reset, riding inside the
// train, the announcements and the camera shake.
#include <fstream>

#include "engine/effects/animator.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_holder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/widgets/widgets.h"
#include "station/doors/train_doors.h"
#include "station/train/camera_shake.h"
#include "station/train/timer.h"
#include "station/train/train1.h"
#include "tests/station/station_fixture.h"

namespace korvel::testing {
namespace {

// Runs the train cycle in simulated time and checks when each stage comes and what it changes. A
// countdown launches the train, the end event of its arrival clip opens the doors and marks it
// stopped, and the same bar then counts down the stay. After departure the train is hidden and
// reset or, with a rider aboard, the scene is reloaded. Launch, Stop and Departure step the engine
// until a flag changes and return the time, and they have to be called in that order because each
// waits on the state the previous one leaves.
constexpr Vector3 kStart{2, 0, -100};
constexpr Vector3 kPlatform{2, 0, 0};

// Builds a clip with two keys, at 0 and at t seconds. With t = 0 and equal ends, as for "Reset",
// it amounts to a jump to one place.
AnimationClip Motion(std::string name, std::string trigger, Vector3 from, Vector3 to, float t) {
    AnimationClip c;
    c.name = std::move(name);
    c.trigger = std::move(trigger);
    c.keys = {AnimationKey{0, from, {}}, AnimationKey{t, to, {}}};
    return c;
}

// A one-car train that arrives in 2 s (its end event opens the doors), the countdown bar, the
// public-address system and a camera. The scene list names "demo" as a one-object scene.
class TrainCycle : public StationTest {
  protected:
    void SetUp() override {
        // The file must exist before a reload asks for the scene, and the name of its single
        // object shows that the new scene really came up.
        std::ofstream(folder / "demo.scene.json") << R"({"objects": [{"name": "Reloaded"}]})";
        engine.SetSceneList({{"demo", folder / "demo.scene.json"}});

        pa = &scene.CreateObject("PA").AddComponent<AudioSource>();
        SceneObject& cam = scene.CreateObject("Camera");
        cam.SetTag(Camera::kMainCameraTag);
        cam.AddComponent<Camera>();

        train = &scene.CreateObject("Train");
        train->placement().SetPosition(kStart);
        current = &train->AddComponent<AudioSource>();
        // In the train's own space the volume covers x from -1.5 to 1.5, y from 0 to 2.5 and z
        // from -5 to 5. Riders are placed inside it relative to kPlatform.
        Zone(*train, {3, 2.5f, 10}, {0, 1.25f, 0});
        Animator& a = train->AddComponent<Animator>();
        AnimationClip arrive = Motion("Arrive", "LaunchTrain", kStart, kPlatform, 2);
        // The end event names its component and operation as text. Without it nothing here would
        // open the doors, and Stop would wait until its limit.
        arrive.endComponent = "TrainDoors";
        arrive.endOperation = "OpenDoors";
        a.clips = List<AnimationClip>{arrive, Motion("Leave", "depart", kPlatform, {2, 0, 100}, 4),
                                      Motion("Reset", "reset", kStart, kStart, 0)};
        anim = &a;
        doors = &train->AddComponent<TrainDoors>();
        t1 = &train->AddComponent<Train1>();
        t1->mainPASystem = pa;
        t1->trainArriving = Clip("arriving", 30);
        t1->ambient = Clip("ambient", 30);
        t1->announcement = Clip("announcement", 5);
        t1->leaving = Clip("leaving", 5);

        SceneObject& body = scene.CreateObject("Body", train);
        body.AddComponent<MeshHolder>().primitive = PrimitiveType::Cube;
        shell = &body.AddComponent<MeshRenderer>();
        lamp = &scene.CreateObject("Lamp", train).AddComponent<Light>();
        left = &scene.CreateObject("Left", train).AddComponent<LeftDoor>();
        // Local coordinates, because the train is still at z = -100. At the platform its z is 0,
        // so world and local z of the panels agree there and can be checked as -0.4 and -1.2.
        left->placement().SetLocalPosition({-1.5f, 1, -0.4f});
        right = &scene.CreateObject("Right", train).AddComponent<RightDoor>();
        right->placement().SetLocalPosition({-1.5f, 1, 0.4f});

        SceneObject& ui = scene.CreateObject("Countdown");
        bar = &ui.AddComponent<FillImage>();
        text = &ui.AddComponent<UiText>();
        timer = &ui.AddComponent<Timer>();
        timer->bar = bar;
        timer->text = text;
        // The bar loses 1/30 per second at this delay, which gives the launch time of the first
        // test.
        timer->delay = 30;
    }

    // Steps until `done` holds (at most `limit` seconds) and returns the time then.
    template <typename F>
    double Until(F done, double limit = 120) {
        // The condition is tested before each step, so one that already holds returns the current
        // time without stepping. On timeout the failure is recorded but the test goes on, and
        // later time checks may fail as a result. Times are exact to one step of 0.02 s, hence the
        // tolerance of 0.05.
        for (double end = Now() + limit; Now() < end; Step())
            if (done()) return Now();
        ADD_FAILURE() << "the condition never held";
        return Now();
    }
    double Launch() {
        return Until([&] { return !timer->isStarting(); });
    }
    double Stop() {
        return Until([&] { return t1->trainStopped; });
    }
    // Valid only after Stop: before the train has stopped the flag is false as well, and this
    // would return at once.
    double Departure() {
        return Until([&] { return !t1->trainStopped; });
    }
    // True only while both the shell and the lamp are on, so waiting for !Visible() ends as soon
    // as either goes off.
    bool Visible() const { return shell->enabled() && lamp->enabled(); }
    // After a reload the train is gone from the scene, so the tests then look objects up by name
    // and leave the fixture's pointers alone.
    bool Reloaded() const { return engine.activeSceneName() == "demo"; }

    test_support::TempFolder folder;
    SceneObject* train = nullptr;
    Train1* t1 = nullptr;
    TrainDoors* doors = nullptr;
    Animator* anim = nullptr;
    AudioSource* current = nullptr;
    AudioSource* pa = nullptr;
    MeshRenderer* shell = nullptr;
    Light* lamp = nullptr;
    LeftDoor* left = nullptr;
    RightDoor* right = nullptr;
    FillImage* bar = nullptr;
    UiText* text = nullptr;
    Timer* timer = nullptr;
};

// Expected times from the start: launch 29.7 s, visible 49.7, stopped 51.7, departing 71.5,
// leaving sound 74.5, departure clip 75.5.
TEST_F(TrainCycle, RunsCountdownLaunchStopAndDepartureOnTime) {
    const Color before = bar->color;
    Step();
    EXPECT_FLOAT_EQ(bar->fillAmount, 1 - kStep / 30);  // a full bar, drained in the first step
    EXPECT_EQ(text->text, "Next demo train");
    EXPECT_FALSE(Visible());
    EXPECT_EQ(bar->color, before);  // the scene's colour until the first launch

    const double launch = Launch();
    // After 29.7 of 30 s the bar has 0.01 left, and the launch comes at that point, not at zero.
    EXPECT_NEAR(launch, 29.7, 0.05);
    EXPECT_EQ(text->text, "Train arriving shortly");
    EXPECT_EQ(bar->fillAmount, 0);
    EXPECT_EQ(bar->color, Timer::kYellow);
    EXPECT_EQ(Playing("arriving"), 1);

    const double shown = Until([&] { return Visible(); });
    EXPECT_NEAR(shown - launch, 20, 0.05);
    EXPECT_EQ(anim->currentClip(), "Arrive");

    const double stop = Stop();  // the arrival's end event opened the doors
    // The 2 s are the length of the arrival clip.
    EXPECT_NEAR(stop - shown, 2, 0.05);
    Step();
    EXPECT_EQ(text->text, "Leaving station");
    EXPECT_NEAR(bar->fillAmount, 1 - 0.05f * kStep, 1e-5);
    EXPECT_TRUE(doors->doorsMoving);

    const double depart = Departure();
    // At 0.05 per second a full bar lasts 20 s. After 19.8 s it has 0.01 left, the same threshold
    // as at launch.
    EXPECT_NEAR(depart - stop, 19.8, 0.05);
    EXPECT_TRUE(timer->isStarting());  // the next countdown overlaps the departure
    EXPECT_EQ(bar->fillAmount, 0);
    Step();
    EXPECT_EQ(text->text, "Next demo train");
    EXPECT_EQ(Playing("leaving"), 0);
    const double leaving = Until([&] { return Playing("leaving") == 1; });
    EXPECT_NEAR(leaving - depart, 3, 0.05);
    EXPECT_FALSE(doors->doorsMoving);
    const double departs = Until([&] { return anim->currentClip() == "Leave"; });
    EXPECT_NEAR(departs - depart, 4, 0.05);
    EXPECT_EQ(Playing("ambient"), 1);
}

TEST_F(TrainCycle, NobodyAboardHidesAndResetsTheTrain34SecondsAfterDeparture) {
    Launch();
    Stop();
    const double depart = Departure();
    const double reset = Until([&] { return !Visible(); });
    // The departure clip starts 4 s after departure and takes 4 s, so the train has long reached
    // its far end when it is hidden.
    EXPECT_NEAR(reset - depart, 34, 0.05);
    Step();
    EXPECT_EQ(train->placement().position(), kStart);
    EXPECT_EQ(anim->currentClip(), "Reset");
    EXPECT_EQ(pa->volume, 1);
    EXPECT_FALSE(Reloaded());
    EXPECT_FALSE(scene.FindComponentOfType<CameraShake>());
}

TEST_F(TrainCycle, SomeoneAboardRidesAlongAndTheSceneReloads24SecondsAfterDeparture) {
    Launch();
    const double stop = Stop();
    SceneObject& rider = Body("Rider", kPlatform + Vector3{0, 0.1f, 2});
    Step(2);
    // The later checks depend on the rider being a child of the train, so the test stops here if
    // it isn't.
    ASSERT_EQ(rider.parent(), train);
    EXPECT_EQ(pa->volume, 0.4f);
    EXPECT_EQ(current->spatialBlend, 0);
    Step();
    EXPECT_TRUE(Label("If you remain inside the train, the level will be reloaded"));

    const double depart = Departure();
    EXPECT_NEAR(depart - stop, 19.8, 0.05);
    EXPECT_EQ(pa->volume, 0.2f);
    // The component is looked up anew on each step because it may not exist yet, or may exist but
    // be disabled.
    const double shakes = Until([&] {
        auto* s = scene.FindComponentOfType<CameraShake>();
        return s && s->enabled();
    });
    EXPECT_NEAR(shakes - depart, 4, 0.05);
    CameraShake* shake = scene.FindComponentOfType<CameraShake>();
    EXPECT_EQ(shake->object().name(), "Camera");
    EXPECT_FLOAT_EQ(shake->shakeAmount, 0.01f);
    Seconds(1);
    const float z = rider.placement().position().z;
    EXPECT_GT(z, 1);  // carried along by the departing train

    const double reload = Until([&] { return Reloaded(); });
    EXPECT_NEAR(reload - depart, 24, 0.05);
    EXPECT_TRUE(scene.FindByName("Reloaded"));
    EXPECT_FALSE(scene.FindByName("Train"));
}

TEST_F(TrainCycle, SteppingOutAfterDepartureStillReloads) {
    Launch();
    Stop();
    SceneObject& rider = Body("Rider", kPlatform + Vector3{0, 0.1f, 0});
    const double depart = Departure();
    // 6 s lies beyond the moment, 4 s after departure, when the train sets off. The rider then
    // leaves, and the reload still comes at its usual time.
    Seconds(6);  // aboard at the depart step, then off the train
    rider.placement().SetPosition({-10, 0, 0});
    Step(2);
    EXPECT_EQ(rider.parent(), nullptr);
    EXPECT_FALSE(t1->isPlayerInside());
    const double reload = Until([&] { return Reloaded(); });
    EXPECT_NEAR(reload - depart, 24, 0.05);
}

TEST_F(TrainCycle, AnnouncementIsPositionalOnlyWhenNobodyIsInside) {
    for (bool inside : {false, true}) {
        SCOPED_TRACE(inside ? "inside" : "outside");
        // In the second round the launch has just been awaited at the end of the first, so this
        // returns at once.
        if (inside) Launch();
        const double stop = Stop();
        if (inside) Body("Rider", kPlatform + Vector3{0, 0.1f, 0});
        const double said = Until([&] { return current->clip.get() == t1->announcement.get(); });
        EXPECT_NEAR(said - stop, 6, 0.05);
        EXPECT_EQ(current->spatialBlend, inside ? 0 : 1);
        EXPECT_TRUE(current->isPlaying());
        // With a rider aboard the scene would be reloaded instead of the train being reset, so the
        // round ends before the departure.
        if (inside) break;
        Departure();
        Until([&] { return !Visible(); });  // reset before the second round
        // Cleared so that a clip left over from the first round can't satisfy the second round's
        // wait for the announcement.
        current->clip = nullptr;
        Launch();
    }
}

TEST_F(TrainCycle, ABodyBoardingWhileTheDoorsSlideStopsThemAndTheSnapStillLandsThem) {
    Launch();
    Stop();
    // 0.2 s of sliding, enough to leave the closed position but not to reach the target.
    Step(10);
    const Vector3 partway = left->placement().position();
    EXPECT_LT(partway.z, -0.4f);
    EXPECT_GT(partway.z, -1.2f);
    Body("Rider", kPlatform + Vector3{0, 0.1f, 2});
    Step(3);
    EXPECT_FALSE(doors->doorsMoving);
    const Vector3 stopped = left->placement().position();
    Step(10);
    EXPECT_EQ(left->placement().position(), stopped);
    // The target set on opening survives the interruption. About 3.5 s have passed since the stop
    // by the end of this wait, so the snap has taken place.
    Seconds(3);  // the snap 3 s after the doors started opening
    EXPECT_NEAR(left->placement().position().z, -1.2f, 1e-4);
    EXPECT_NEAR(right->placement().position().z, 1.2f, 1e-4);
}

TEST_F(TrainCycle, TimerWithoutATrainDoesNothing) {
    // Removed before the first frame, so the timer never meets a train.
    scene.DestroyAtOnce(*train);
    LogCapture log;
    // Longer than the 30 s delay, so a countdown that ran regardless would have launched by now.
    Seconds(40);
    EXPECT_TRUE(timer->isStarting());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace korvel::testing
