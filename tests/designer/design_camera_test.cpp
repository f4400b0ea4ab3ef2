// The design camera's controller: W pans along the heading over the ground, E turns it, the
// wheel lowers and raises it within its bounds, and nothing moves while the camera is off.
#include "designer/design_camera.h"

#include <gtest/gtest.h>

#include "engine/component_api.h"
#include "engine/input/input_timeline.h"
#include "engine/render/camera.h"

namespace korvel {
namespace {

// The camera starts 300 m up, pitched 40 degrees down with heading 0, so forward over the ground
// is +z.
class DesignCameraTest : public ::testing::Test {
  protected:
    DesignCameraTest() {
        SceneObject& o = engine.scene().CreateObject("Design Camera");
        o.placement().SetPosition({0, 300, 0});
        o.placement().SetEulerAngles({40, 0, 0});
        camera = &o.AddComponent<Camera>();
        controller = &o.AddComponent<DesignCamera>();
        // One frame passes without input before a test plays its timeline.
        engine.Frame(0.1f);
    }
    // Input is static and outlives the fixture. Some timelines never release their keys, so
    // without the reset a held key could leak into the next test.
    ~DesignCameraTest() override { Input::Reset(); }
    // Frame numbers restart at 0 on each call, while the scene keeps its state. An event numbered
    // at or past the frame count is not delivered.
    void Play(const char* timeline, int frames) {
        const InputTimeline t = InputTimeline::Parse(timeline, "test");
        for (int f = 0; f < frames; ++f) engine.Frame(0.1f, t.EventsAt(f));
    }
    Placement& placement() { return controller->placement(); }

    // Owns the scene; the two pointers below only refer to components in it.
    Engine engine;
    Camera* camera = nullptr;
    DesignCamera* controller = nullptr;
};

TEST_F(DesignCameraTest, WPansAlongTheHeadingAtConstantHeight) {
    Play(
        R"({"events": [{"frame": 0, "key": "w", "down": true}, {"frame": 10, "key": "w", "down": false}]})",
        11);
    EXPECT_NEAR(placement().position().x, 0, 1e-3);
    // Moving along the pitched view instead would sink the camera by about 96 m (150 × sin 40°).
    EXPECT_NEAR(placement().position().y, 300, 1e-3);
    EXPECT_NEAR(placement().position().z, 150, 1);  // 10 frames of 0.1 s at 150 m/s
}

TEST_F(DesignCameraTest, ControlWithALetterIsAShortcutNotAPan) {
    Play(
        R"({"events": [{"frame": 0, "key": "left ctrl", "down": true}, {"frame": 0, "key": "s", "down": true}, {"frame": 5, "key": "s", "down": false}]})",
        6);
    EXPECT_NEAR(placement().position().z, 0, 1e-3);
}

TEST_F(DesignCameraTest, ETurnsTheHeadingAndKeepsThePitch) {
    Play(
        R"({"events": [{"frame": 0, "key": "e", "down": true}, {"frame": 5, "key": "e", "down": false}]})",
        6);
    // Five frames of 0.1 s turn it 30 degrees, which is 60 degrees per second.
    EXPECT_NEAR(placement().eulerAngles().y, 30, 0.5);
    EXPECT_NEAR(placement().eulerAngles().x, 40, 0.5);
}

TEST_F(DesignCameraTest, TheWheelSetsTheHeightWithinItsBounds) {
    Play(R"({"events": [{"frame": 0, "wheel": 2}]})", 1);
    // Two wheel units lower it 40 m, so 20 m each. The next 100 units would ask for 2000 m and
    // must stop at the minimum.
    EXPECT_NEAR(placement().position().y, 260, 1e-3);
    Play(R"({"events": [{"frame": 0, "wheel": 100}]})", 1);
    EXPECT_NEAR(placement().position().y, controller->minHeight, 1e-3);
    Play(R"({"events": [{"frame": 0, "wheel": -1000}]})", 1);
    EXPECT_NEAR(placement().position().y, controller->maxHeight, 1e-3);
}

TEST_F(DesignCameraTest, NothingMovesWhileTheCameraIsOff) {
    // Only the Camera component is switched off; the controller stays enabled and has to notice
    // this itself.
    camera->SetEnabled(false);
    Play(R"({"events": [{"frame": 0, "key": "w", "down": true}, {"frame": 0, "wheel": 3}]})", 5);
    EXPECT_EQ(placement().position(), Vector3(0, 300, 0));
}

}  // namespace
}  // namespace korvel
