// Vehicle audio: the gear and the engine pitch from the car's speed, and where the pitch goes.
#include "packages/vehicle/vehicle_audio.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/component_api.h"
#include "packages/vehicle/vehicle_controller.h"

namespace korvel {
namespace {

// A car that holds the speed the test gives it.
class HeldSpeed : public VehicleController {
  public:
    void Hold(float metresPerSecond) { speed_ = metresPerSecond; }
    void PhysicsStep() override {}
};

class Audio : public ::testing::Test {
  protected:
    Engine engine;
    SceneObject& car = engine.scene().CreateObject("Car");
    HeldSpeed& driver = car.AddComponent<HeldSpeed>();
    VehicleAudio& audio = car.AddComponent<VehicleAudio>();

    void At(float speed) {
        driver.Hold(speed);
        engine.Frame(0.02f);
    }
};

TEST_F(Audio, GearAndPitchFollowTheSpeedThroughTheGearTable) {
    struct Case {
        float speed;
        int gear;
        float pitch;
    };
    // Table {7, 14, 22, 32, 45}; pitch 0.8 at the bottom of a gear, 2.0 at its top.
    const Case cases[] = {
        {0, 0, 0.8f},
        {3.5f, 0, 1.4f},
        {7, 1, 0.8f},
        {10.5f, 1, 1.4f},
        {-10.5f, 1, 1.4f},  // reversing counts by its size
        {44, 4, 2.0f - 1.2f / 13},
        {60, 4, 2.0f},
    };
    for (const Case& c : cases) {
        At(c.speed);
        EXPECT_EQ(audio.currentGear(), c.gear) << c.speed;
        EXPECT_NEAR(audio.enginePitch(), c.pitch, 1e-4f) << c.speed;
    }
}

TEST_F(Audio, ThePitchGoesToTheEngineSourceOrElseToTheCarsOwnSource) {
    AudioSource& own = car.AddComponent<AudioSource>();
    At(3.5f);
    EXPECT_NEAR(own.pitch, 1.4f, 1e-4f);

    AudioSource& loop = engine.scene().CreateObject("EngineLoop", &car).AddComponent<AudioSource>();
    audio.engineSource = &loop;
    At(10.5f + 3.5f / 2);
    EXPECT_NEAR(loop.pitch, 1.7f, 1e-4f);
    EXPECT_NEAR(own.pitch, 1.4f, 1e-4f);
}

TEST_F(Audio, WithoutACarOrATableItStaysInFirstGear) {
    audio.gearTopSpeeds.clear();
    At(30);
    EXPECT_EQ(audio.currentGear(), 0);
    engine.scene().DestroyAtOnce(driver);
    audio.gearTopSpeeds = {5, 10};
    engine.Frame(0.02f);
    EXPECT_EQ(audio.currentGear(), 0);
    EXPECT_NEAR(audio.enginePitch(), 0.8f, 1e-4f);
}

}  // namespace
}  // namespace korvel
