// Perspective camera maths for our left-handed frame (x right, y up, z forward; a camera looks
// along its own +z): projection, world point <-> screen point and rays from screen points.
// Screen points are pixels with the origin at the bottom left. Used by both renderers, by
// picking (rays from the mouse) and by the tests.
#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/matrix4.h"

namespace korvel {

// A ray in world space; direction has unit length.
struct CameraRay {
    Vector3 origin;
    Vector3 direction;
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Everything the maths needs of one camera in one frame.
struct CameraView {
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60;           // vertical, degrees
    float nearClip = 0.3f;            // metres
    float farClip = 1000;             // metres
    Rect pixelRect{0, 0, 1280, 720};  // viewport in pixels, origin bottom left

    // Width over height of the viewport (1 for an empty viewport).
    float aspect() const;
};

// Keeps a lens usable: field of view in [0.01, 179] degrees, near at least 1e-4 m, far beyond
// near. Every function below uses the sanitized values.
CameraView Sanitized(const CameraView& view);

// Maps view-space depth [near, far] to clip depth [-1, 1] (OpenGL); view space is left-handed
// like clip space, so nothing is mirrored.
Matrix4 PerspectiveMatrix(float fieldOfViewDegrees, float aspect, float nearClip, float farClip);
// World to view space: the inverse of the camera's pose (no scale).
Matrix4 ViewMatrix(Vector3 position, const Quaternion& rotation);
Matrix4 ProjectionMatrix(const CameraView& view);
Matrix4 ViewProjectionMatrix(const CameraView& view);

// Normalized viewport (fractions of the screen, origin bottom left) to pixels.
Rect ViewportToPixels(Rect normalized, int screenWidth, int screenHeight);

// Screen x, y in pixels (bottom left origin) and z = depth along the camera's forward in
// metres (negative behind the camera).
Vector3 WorldToScreenPoint(const CameraView& view, Vector3 world);
// The inverse: the world point at depth z in front of the pixel (x, y).
Vector3 ScreenToWorldPoint(const CameraView& view, Vector3 screen);
// The ray from the near plane through the pixel (x, y).
CameraRay ScreenPointToRay(const CameraView& view, Vector2 screen);

}  // namespace korvel
