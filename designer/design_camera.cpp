/*
 * Moves the camera once per frame from held keys and the wheel. The turn is applied first, so
 * panning already follows the new heading; pan and height changes then gather in one position,
 * written back at the end.
 */
#include "designer/design_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"

namespace korvel {

void DesignCamera::EveryFrame() {
    // While the view is elsewhere (the car's camera), the keys drive the car, not this camera.
    if (const Camera* cam = object().GetComponent<Camera>(); cam && !cam->enabled()) return;
    Placement& p = placement();
    const float dt = Time::unscaledFrameTime();
    const float turn =
        (Input::GetKey(Key::E) ? 1.0f : 0.0f) - (Input::GetKey(Key::Q) ? 1.0f : 0.0f);
    if (turn != 0) p.Rotate(Vector3::Up(), turn * turnSpeed * dt, Space::World);
    Vector3 forward = p.forward();
    // Flattening and normalizing again keeps the pan level and its speed independent of the pitch.
    // Heading (0, 0, 1) gives right (1, 0, 0).
    forward.y = 0;
    forward = forward.Normalized();
    const Vector3 right{forward.z, 0, -forward.x};
    // With Control held the letters are the designer's shortcuts (Control+S saves).
    const bool control = Input::GetKey(Key::LeftControl) || Input::GetKey(Key::RightControl);
    const float ahead =
        control ? 0.0f
                : (Input::GetKey(Key::W) ? 1.0f : 0.0f) - (Input::GetKey(Key::S) ? 1.0f : 0.0f);
    const float aside =
        control ? 0.0f
                : (Input::GetKey(Key::D) ? 1.0f : 0.0f) - (Input::GetKey(Key::A) ? 1.0f : 0.0f);
    Vector3 pos = p.position();
    // With the defaults, height 300 pans at 150 m/s, 600 at 300, and 40 or lower at 20.
    const float speed = panSpeed * std::max(pos.y, minHeight) / std::max(referenceHeight, 1.0f);
    pos = pos + (forward * ahead + right * aside) * (speed * dt);
    // The inner max keeps the bounds in order, as std::clamp requires, when maxHeight is set below
    // minHeight.
    if (const float wheel = Input::mouseWheel(); wheel != 0)
        pos.y = std::clamp(pos.y - wheel * heightStep, minHeight, std::max(minHeight, maxHeight));
    p.SetPosition(pos);
}

void DesignCamera::Describe(Fields<DesignCamera>& f) {
    f.Field("panSpeed", &DesignCamera::panSpeed).Field("turnSpeed", &DesignCamera::turnSpeed);
    f.Field("heightStep", &DesignCamera::heightStep).Field("minHeight", &DesignCamera::minHeight);
    f.Field("maxHeight", &DesignCamera::maxHeight)
        .Field("referenceHeight", &DesignCamera::referenceHeight);
}

}  // namespace korvel
