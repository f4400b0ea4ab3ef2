// Collision props through the physics service: held until a car comes within the proximity
// sphere, a sound of "HitClips" for every car hit, one five-second countdown from the first
// hit that removes the holder or the prop.
#include "world/activate_on_collision.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/audio/headless_audio_backend.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/packages/driving_fixture.h"

namespace korvel::testing {
namespace {

class Props : public Driving {
  protected:
    Props() {
        Resources::Clear();
        Resources::SetRoots({dir.path()});
        Ground(200);
    }
    ~Props() override { Resources::Clear(); }

    void HitClips(int count) {
        std::filesystem::create_directories(dir / "HitClips");
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE(test::WriteWav(dir / "HitClips" / ("hit" + std::to_string(i) + ".wav"),
                                       *test::ToneClip("hit", 3.0, 200 + 100 * i, 8000)));
    }
    // A crate standing kinematic on the ground at (x, z).
    ActivateOnCollision& Prop(float x, float z, SceneObject* parent = nullptr) {
        SceneObject& o = scene.CreateObject("Crate", parent);
        o.placement().SetPosition({x, 0.5f, z});
        o.AddComponent<BoxCollider>();
        auto& rb = o.AddComponent<RigidBody>();
        rb.isKinematic = true;
        rb.mass = 20;
        return o.AddComponent<ActivateOnCollision>();
    }
    // A box body tagged `tag` moved by hand (kinematic), as a car that pushes through.
    SceneObject& Pusher(const char* tag, Vector3 at) {
        SceneObject& o = scene.CreateObject("Pusher");
        o.SetTag(tag);
        o.placement().SetPosition(at);
        o.AddComponent<BoxCollider>().size = {1.7f, 1, 3.9f};
        o.AddComponent<RigidBody>().isKinematic = true;
        return o;
    }
    int Sounds() const { return static_cast<int>(audio.headless()->voices().size()); }

    test::ScratchFolder dir;
    AudioSystem& audio = InstallAudioSystem(engine, AudioOutput::Headless);
};

TEST_F(Props, ACarPassingThroughTheSphereLoosensThePropSilently) {
    HitClips(2);
    ActivateOnCollision& prop = Prop(3, 20);
    prop.triggerRadius = 4;
    VehicleController& car = Car("Player", 0, 0);
    car.object().SetTag("Player");
    car.throttle = 1;
    Step(Frames(6));
    EXPECT_GT(car.placement().position().z, 30);  // past the crate, 1.9 m beside it
    EXPECT_FALSE(prop.rBody->isKinematic);
    EXPECT_FALSE(prop.triggerCol);
    EXPECT_EQ(prop.hitClips.size(), 2u);
    ASSERT_NE(prop.source(), nullptr);
    EXPECT_EQ(Sounds(), 0);
    EXPECT_FALSE(prop.countdownStarted());
    Step(Frames(6));
    EXPECT_EQ(scene.FindByName("Crate"), &prop.object());
}

TEST_F(Props, ThreeHitsThreeSoundsOneCountdownFromTheFirst) {
    HitClips(3);
    ActivateOnCollision& prop = Prop(0, 0);
    SceneObject& car = Pusher("AICars", {0, 0.5f, -10});
    Step();
    int firstHit = -1, frame = 0;
    for (int hit = 0; hit < 3; ++hit) {
        // In against the crate's back face, then away again.
        const Vector3 crate = prop.object().placement().position();
        car.placement().SetPosition(crate + Vector3{0, 0, -2.3f});
        for (int i = 0; i < 10; ++i, ++frame) {
            Step();
            if (firstHit < 0 && prop.countdownStarted()) firstHit = frame;
        }
        car.placement().SetPosition({0, 0.5f, -30});
        for (int i = 0; i < 10; ++i, ++frame) Step();
        EXPECT_EQ(Sounds(), hit + 1) << "hit " << hit;
    }
    ASSERT_GE(firstHit, 0);
    EXPECT_FALSE(prop.rBody->isKinematic);
    const Ref<SceneObject> crate = &prop.object();
    while (crate && frame < 1000) {
        Step();
        ++frame;
    }
    EXPECT_NEAR((frame - firstHit) * Time::physicsStep(), 5, 0.05);
}

TEST_F(Props, TheHolderGoesAsAWholeAndSilentPropsStillCountDown) {
    SceneObject& holder = scene.CreateObject("Stack");
    ActivateOnCollision& prop = Prop(0, 0, &holder);
    prop.holder = &holder;
    SceneObject& car = Pusher("Player", {0, 0.5f, -2.3f});
    Step(3);
    EXPECT_TRUE(prop.countdownStarted());
    EXPECT_EQ(prop.source(), nullptr);  // no "HitClips" folder: no source, no sound
    EXPECT_EQ(Sounds(), 0);
    car.placement().SetPosition({0, 0.5f, -30});
    const Ref<SceneObject> stack = &holder;
    Step(Frames(4.9f));
    EXPECT_TRUE(stack);
    Step(Frames(0.2f));
    EXPECT_FALSE(stack);
    EXPECT_EQ(scene.FindByName("Crate"), nullptr);
}

// A car that hits the prop without reaching its sphere (a sphere inside the crate) dooms it
// while it is still held.
TEST_F(Props, AHitBeforeTheSphereDoomsAHeldProp) {
    ActivateOnCollision& prop = Prop(0, 12);
    prop.triggerRadius = 0.1f;
    VehicleController& car = Car("Player", 0, 0);
    car.object().SetTag("Player");
    car.throttle = 1;
    Step(Frames(4));
    EXPECT_TRUE(prop.countdownStarted());
    EXPECT_TRUE(prop.rBody->isKinematic);
    EXPECT_TRUE(prop.triggerCol);
}

TEST_F(Props, OtherBodiesChangeNothingAndAPropWithoutABodyIsReportedOnce) {
    HitClips(1);
    ActivateOnCollision& prop = Prop(0, 0);
    SceneObject& crate = scene.CreateObject("Barrel");
    crate.placement().SetPosition({5, 0.5f, 0});
    LogCapture log;
    auto& bare = crate.AddComponent<ActivateOnCollision>();
    SceneObject& other = Pusher("Untagged", {0, 0.5f, -2.3f});
    Step(Frames(1));
    other.placement().SetPosition({5, 0.5f, -1.5f});
    Step(Frames(1));
    EXPECT_TRUE(prop.rBody->isKinematic);
    EXPECT_TRUE(prop.triggerCol);
    EXPECT_FALSE(prop.countdownStarted());
    EXPECT_EQ(Sounds(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_FALSE(bare.triggerCol);
    SceneObject& car = Pusher("Player", {5, 0.5f, -1.5f});
    Step(3);
    EXPECT_FALSE(bare.countdownStarted());
    (void)car;
}

}  // namespace
}  // namespace korvel::testing
