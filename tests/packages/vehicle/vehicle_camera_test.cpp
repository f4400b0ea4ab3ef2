// The vehicle camera: a smooth follow behind its target, and the fixed inside-view anchor.
#include "packages/vehicle/vehicle_camera.h"

#include <gtest/gtest.h>

#include "engine/component_api.h"

namespace korvel {
namespace {

TEST(VehicleCameraRig, FollowsBehindAndAboveTheTargetSmoothly) {
    Engine engine;
    Time::SetTimeScale(1);
    SceneObject& target = engine.scene().CreateObject("Target");
    target.placement().SetPositionAndRotation({10, 0, 20},
                                              Quaternion::Euler(0, 90, 0));  // facing +x
    auto& cam = engine.scene().CreateObject("Camera").AddComponent<VehicleCamera>();
    cam.target = &target;
    engine.Frame(0.02f);
    // One short frame closes only a small part of the gap.
    const Vector3 wanted{10 - cam.distance, cam.height, 20};
    const float firstGap = Distance(cam.placement().position(), wanted);
    EXPECT_GT(firstGap, 10);
    for (int i = 0; i < 150; ++i) engine.Frame(0.02f);
    EXPECT_NEAR(Distance(cam.placement().position(), wanted), 0, 0.01f);
    EXPECT_GT(Dot(cam.placement().forward(), Vector3{1, 0, 0}), 0.9f);

    // Frozen time (time scale 0) leaves it where it is.
    target.placement().SetPosition({50, 0, 20});
    Time::SetTimeScale(0);
    engine.Frame(0.02f);
    EXPECT_NEAR(Distance(cam.placement().position(), wanted), 0, 0.01f);
    Time::SetTimeScale(1);
}

TEST(VehicleCameraRig, SitsAtTheFixedAnchorWhenAskedTo) {
    Engine engine;
    SceneObject& anchor = engine.scene().CreateObject("Anchor");
    anchor.placement().SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(0, 45, 0));
    auto& cam = engine.scene().CreateObject("Camera").AddComponent<VehicleCamera>();
    cam.fixedAnchor = &anchor;
    cam.useFixedAnchor = true;
    engine.Frame(0.02f);
    EXPECT_NEAR(Distance(cam.placement().position(), {1, 2, 3}), 0, 1e-5f);
    EXPECT_NEAR(cam.placement().eulerAngles().y, 45, 1e-3f);
    // No anchor: it stays put rather than failing.
    engine.scene().DestroyAtOnce(anchor);
    engine.Frame(0.02f);
    EXPECT_NEAR(Distance(cam.placement().position(), {1, 2, 3}), 0, 1e-5f);
}

}  // namespace
}  // namespace korvel
