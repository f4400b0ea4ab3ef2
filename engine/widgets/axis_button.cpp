/*
 * Lets a rectangle on screen drive an input axis. Each frame the pointers are converted to
 * top-left coordinates and tested against the button's current rectangle. A hit holds the axis,
 * and the first frame without one releases it, with pressed carrying the state between frames.
 */
#include "engine/widgets/axis_button.h"

#include "engine/core/application.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/widgets.h"

namespace korvel {

Rect WidgetScreenRect(const SceneObject& object, Rect rect) {
    if (const WidgetAnchor* a = object.GetComponent<WidgetAnchor>(); a && !a->container)
        return a->Resolve(
            {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
    return rect;
}

// On a screen 600 pixels high, a pointer 100 above the bottom gets y = 500.
Vector2 OnGui(Vector2 fromBottomLeft) {
    return {fromBottomLeft.x, static_cast<float>(Screen::height()) - fromBottomLeft.y};
}

Rect AxisButton::ScreenRect() const {
    return WidgetScreenRect(object(), rect);
}

void AxisButton::EveryFrame() {
    const Rect r = ScreenRect();
    bool holding = false;
    for (const Input::Pointer& p : Input::pointers()) {
        const Vector2 gui = OnGui(p.position);
        holding = holding || (gui.x >= r.x && gui.x <= r.x + r.width && gui.y >= r.y &&
                              gui.y <= r.y + r.height);
    }
    if (holding) {
        Input::HoldAxis(this, axis, value);
    } else if (pressed) {
        Input::ReleaseAxis(this);
    }
    pressed = holding;
}

// Releases without testing pressed, so a button disabled in mid-press does not leave its axis
// held.
void AxisButton::OnDisabled() {
    Input::ReleaseAxis(this);
    pressed = false;
}

void AxisButton::Describe(Fields<AxisButton>& f) {
    f.Field("rect", &AxisButton::rect)
        .Field("axis", &AxisButton::axis)
        .Field("value", &AxisButton::value);
    f.Field("pressed", &AxisButton::pressed);
}

}  // namespace korvel
