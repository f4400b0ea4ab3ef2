#include "engine/render/camera_math.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/frustum.h"

namespace korvel {
namespace {

CameraView CameraAt(Vector3 position, Vector3 euler, Rect pixels = {0, 0, 1280, 720},
                    float fov = 60) {
    CameraView v;
    v.position = position;
    v.rotation = Quaternion::Euler(euler);
    v.fieldOfView = fov;
    v.nearClip = 0.3f;
    v.farClip = 1000;
    v.pixelRect = pixels;
    return v;
}

float DistanceToRay(const CameraRay& ray, Vector3 p) {
    Vector3 d = p - ray.origin;
    return (d - ray.direction * Dot(d, ray.direction)).Magnitude();
}

TEST(CameraMath, LeftHandedScreenAxesWithOriginBottomLeft) {
    CameraView v = CameraAt({0, 0, 0}, {0, 0, 0});
    Vector3 centre = WorldToScreenPoint(v, {0, 0, 10});
    EXPECT_NEAR(centre.x, 640, 1e-3);
    EXPECT_NEAR(centre.y, 360, 1e-3);
    EXPECT_NEAR(centre.z, 10, 1e-5);
    EXPECT_GT(WorldToScreenPoint(v, {1, 0, 10}).x, 640);  // +x is to the right
    EXPECT_GT(WorldToScreenPoint(v, {0, 1, 10}).y, 360);  // +y is up, origin bottom left
    EXPECT_LT(WorldToScreenPoint(v, {0, 0, -5}).z, 0);    // behind the camera
    // The top edge of the view sits at half the vertical field of view.
    float up = 10 * std::tan(30 * 3.14159265f / 180);
    EXPECT_NEAR(WorldToScreenPoint(v, {0, up, 10}).y, 720, 1e-2);
    // Turned +90 degrees about y (clockwise from above) the camera looks along +x.
    CameraView turned = CameraAt({0, 0, 0}, {0, 90, 0});
    Vector3 s = WorldToScreenPoint(turned, {10, 0, 0});
    EXPECT_NEAR(s.x, 640, 1e-2);
    EXPECT_NEAR(s.z, 10, 1e-4);
    EXPECT_GT(WorldToScreenPoint(turned, {10, 0, -1}).x, 640);  // -z is now to the right
}

TEST(CameraMath, ScreenPointsAndRaysRoundTripForPosesAndViewports) {
    struct Case {
        Vector3 position, euler;
        Rect pixels;
        float fov;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 1280, 720}, 60},
        {{5, 20, -30}, {35, 120, 0}, {0, 0, 1280, 720}, 75},
        {{-3, 2, 8}, {-10, 250, 15}, {640, 0, 640, 360}, 40},  // lower right quarter
        {{100, 50, 100}, {89, 0, 0}, {0, 0, 800, 600}, 90},    // looking almost straight down
    };
    Vector3 points[] = {{0, 0, 0}, {1, 2, 3}, {-20, 5, 40}, {7, -3, -9}};
    for (const Case& c : cases) {
        CameraView v = CameraAt(c.position, c.euler, c.pixels, c.fov);
        Vector3 forward = v.rotation * Vector3::Forward();
        for (Vector3 p : points) {
            Vector3 world = c.position + forward * 60 + p;
            Vector3 screen = WorldToScreenPoint(v, world);
            ASSERT_GT(screen.z, 0);
            EXPECT_TRUE(ApproxEqual(ScreenToWorldPoint(v, screen), world, 1e-3f));
            CameraRay ray = ScreenPointToRay(v, {screen.x, screen.y});
            EXPECT_NEAR(ray.direction.Magnitude(), 1, 1e-5);
            EXPECT_LT(DistanceToRay(ray, world), 1e-3f);
            EXPECT_GT(Dot(world - ray.origin, ray.direction), 0);  // towards the point
            // The ray starts on the near plane.
            EXPECT_NEAR(Dot(ray.origin - v.position, forward), v.nearClip, 1e-4);
        }
        Vector2 centre = c.pixels.center();
        CameraRay middle = ScreenPointToRay(v, centre);
        EXPECT_TRUE(ApproxEqual(middle.direction, forward, 1e-4f));
    }
}

TEST(CameraMath, ProjectionMapsNearAndFarToClipDepthEnds) {
    Matrix4 p = PerspectiveMatrix(60, 16.0f / 9, 0.5f, 200);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 0.5f}).z, -1, 1e-5);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 200}).z, 1, 1e-4);
    // Not mirrored: view-space right and up stay right and up in clip space.
    EXPECT_GT(p.MultiplyPoint({1, 0, 10}).x, 0);
    EXPECT_GT(p.MultiplyPoint({0, 1, 10}).y, 0);
}

TEST(CameraMath, DegenerateLensStaysFinite) {
    CameraView v = CameraAt({0, 0, 0}, {0, 0, 0}, {0, 0, 0, 0}, 0);
    v.nearClip = 0;
    v.farClip = -1;
    Vector3 s = WorldToScreenPoint(v, {1, 1, 1});
    CameraRay r = ScreenPointToRay(v, {3, 4});
    for (float f : {s.x, s.y, s.z, r.origin.x, r.direction.z}) EXPECT_TRUE(std::isfinite(f));
    Vector3 inPlane = WorldToScreenPoint(CameraAt({0, 0, 0}, {0, 0, 0}), {1, 0, 0});
    EXPECT_TRUE(std::isfinite(inPlane.x));
}

TEST(CameraMath, ViewportFractionsBecomePixelsClampedToTheScreen) {
    EXPECT_EQ(ViewportToPixels({0.5f, 0, 0.5f, 0.5f}, 1280, 720), Rect(640, 0, 640, 360));
    EXPECT_EQ(ViewportToPixels({-0.5f, 0.5f, 2, 1}, 100, 100), Rect(0, 50, 100, 50));
}

TEST(Frustum, KeepsBoxesInsideAndDropsBoxesOutside) {
    CameraView v = CameraAt({0, 0, 0}, {0, 0, 0});
    v.farClip = 100;
    Frustum f = Frustum::FromViewProjection(ViewProjectionMatrix(v));
    struct Case {
        Vector3 center, extents;
        bool visible;
    } cases[] = {
        {{0, 0, 10}, {1, 1, 1}, true},     {{0, 0, -10}, {1, 1, 1}, false},  // behind
        {{0, 0, 120}, {1, 1, 1}, false},                                     // beyond the far plane
        {{0, 0, 100.5f}, {1, 1, 1}, true},  // straddles the far plane
        {{50, 0, 10}, {1, 1, 1}, false},    // off to the right
        {{0, -40, 10}, {1, 1, 1}, false},   // below
        {{0, 0, 0}, {1, 1, 1}, true},       // around the camera
        {{14, 0, 10}, {2, 2, 2}, true},     // crossing the right edge
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.Intersects({c.center, c.extents}), c.visible)
            << c.center.x << " " << c.center.y << " " << c.center.z;
}

TEST(Matrix4, PlacementTransformScalesRotatesThenTranslates) {
    Matrix4 m = Matrix4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 1, 1});
    // +x scaled to 2, turned +90 about y (onto -z), moved by the position.
    EXPECT_TRUE(ApproxEqual(m.MultiplyPoint3x4({1, 0, 0}), {1, 2, 1}, 1e-5f));
    Matrix4 round = m * m.Inverse();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(round.m[i], Matrix4::Identity().m[i], 1e-5);
    Bounds b = TransformBounds({{0, 0, 0}, {1, 1, 1}}, m);
    EXPECT_TRUE(ApproxEqual(b.center, {1, 2, 3}, 1e-5f));
    EXPECT_TRUE(ApproxEqual(b.extents, {1, 1, 2}, 1e-5f));
    EXPECT_EQ(Matrix4{}.Inverse(), Matrix4::Identity());
    Matrix4 singular = Matrix4::TRS({}, {}, {0, 0, 0});
    EXPECT_EQ(singular.Inverse(), Matrix4::Identity());
}

}  // namespace
}  // namespace korvel
