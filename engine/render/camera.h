// Camera: the scene component a picture is rendered from. It looks along its object's
// forward (+z); enabled cameras on active objects render each frame in order of `depth`
// (lower first). Components on the camera's own object get AfterCameraRender(camera) after it
// has rendered; that is where world-space overlay lines are drawn (world_lines.h).
// Screen points have their origin at the bottom left, in pixels of the screen.
#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/math/layer_mask.h"
#include "engine/math/rect.h"
#include "engine/render/camera_math.h"
#include "engine/render/render_frame.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace korvel {

KORVEL_ENUM_NAMES(ClearMode, "Color", "DepthOnly", "Nothing");

class Camera : public Component {
  public:
    // The tag that marks the main camera.
    static constexpr const char* kMainCameraTag = "MainCamera";

    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;  // metres
    float farClipPlane = 1000;   // metres
    int depth = 0;               // render order: lower first; equal depths keep scene order
    Rect rect{0, 0, 1, 1};       // viewport, fractions of the screen, origin bottom left
    ClearMode clearFlags = ClearMode::Color;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    LayerMask cullingMask = LayerMask::Everything();

    // The lens and pose of this frame, on a screen of Screen::width() x Screen::height().
    CameraView View() const;
    // The viewport in pixels, origin bottom left.
    Rect pixelRect() const { return View().pixelRect; }
    // x, y in screen pixels and z = metres in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // The ray from the near plane through a screen point.
    CameraRay ScreenPointToRay(Vector2 screen) const;
    // What the renderer draws from this camera.
    CameraDesc Desc() const;

    // The main camera: the first enabled camera of an active object tagged "MainCamera", else
    // the first enabled camera of the scene; null when no camera is enabled.
    static Camera* main();
    // The same choice among `enabled` (every enabled camera, in scene order).
    static Camera* MainOf(const std::vector<Camera*>& enabled);
    // Every enabled camera on an active object, in scene order.
    static std::vector<Camera*> allCameras();
    // The camera whose AfterCameraRender callbacks are running; null outside them.
    static Camera* current();
    // Used by the render system around a camera's AfterCameraRender callbacks.
    static void SetCurrent(Camera* camera);

    static void Describe(Fields<Camera>& f);

    // Live cameras are kept in a list, so finding the main camera costs nothing per object.
    void OnEnabled() override;
    void OnDisabled() override;
    // A scene torn down makes no callbacks: the camera leaves the list as it goes.
    ~Camera() override;
};

}  // namespace korvel
