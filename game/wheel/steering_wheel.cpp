#include "game/wheel/steering_wheel.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/widgets/axis_button.h"
#include "engine/widgets/widgets.h"

namespace korvel {

namespace {
// A pointer this close to the centre (fraction of the radius) gives no usable angle.
constexpr float kDeadRadius = 0.15f;

// The pointer's angle about `centre`, degrees clockwise from straight up (GUI y grows down).
float PointerAngle(Vector2 pointer, Vector2 centre) {
    return std::atan2(pointer.x - centre.x, centre.y - pointer.y) * kRadToDeg;
}

// `a` brought into [-180, 180), so a drag across the bottom of the wheel does not jump.
float Wrapped(float a) {
    return a - 360.0f * std::floor((a + 180.0f) / 360.0f);
}
}  // namespace

void SteeringWheel::EveryFrame() {
    const SpriteWidget* image = object().GetComponent<SpriteWidget>();
    const Rect r = WidgetScreenRect(object(), image ? image->rect : Rect{});
    const Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    const float radius = std::min(r.width, r.height) / 2;
    auto distance = [&](Vector2 p) { return std::hypot(p.x - centre.x, p.y - centre.y); };

    // The pointer that holds the wheel: the one that took it, while it stays down; else one
    // that goes down on the wheel (not on its hub) in this frame. Other fingers may hold the
    // pedals meanwhile.
    std::optional<Vector2> held;
    bool grabbed = false;
    for (const Input::Pointer& p : Input::pointers()) {
        const Vector2 gui = OnGui(p.position);
        if (dragging && p.mouse == byMouse_ && p.touch == byTouch_) {
            held = gui;
            break;
        }
        if (!dragging && !grabbed && p.pressed && distance(gui) <= radius &&
            distance(gui) > radius * kDeadRadius) {
            held = gui;
            grabbed = true;
            byMouse_ = p.mouse;
            byTouch_ = p.touch;
        }
    }
    if (grabbed) {
        dragging = true;
        grabAngle_ = PointerAngle(*held, centre);
    } else if (dragging && !held) {
        dragging = false;
    } else if (dragging && distance(*held) > radius * kDeadRadius) {
        const float now = PointerAngle(*held, centre);
        angle = std::clamp(angle + Wrapped(now - grabAngle_), -maxAngle, maxAngle);
        grabAngle_ = now;
    }
    if (!dragging) {
        const float step = returnSpeed * Time::frameTime();
        angle = angle > 0 ? std::max(0.0f, angle - step) : std::min(0.0f, angle + step);
    }

    if (dragging || angle != 0)
        Input::HoldAxis(this, axis, maxAngle > 0 ? angle / maxAngle : 0);
    else
        Input::ReleaseAxis(this);
    // Sprites turn counter-clockwise with their z angle.
    if (angle != shownAngle_) placement().SetLocalEulerAngles({0, 0, -angle});
    shownAngle_ = angle;
}

void SteeringWheel::OnDisabled() {
    Input::ReleaseAxis(this);
    dragging = false;
    angle = shownAngle_ = 0;
    placement().SetLocalEulerAngles({0, 0, 0});
}

void SteeringWheel::Describe(Fields<SteeringWheel>& f) {
    f.Field("axis", &SteeringWheel::axis)
        .Field("maxAngle", &SteeringWheel::maxAngle)
        .Field("returnSpeed", &SteeringWheel::returnSpeed)
        .Field("angle", &SteeringWheel::angle)
        .Field("dragging", &SteeringWheel::dragging);
}

}  // namespace korvel
