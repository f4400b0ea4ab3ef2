#include "engine/widgets/axis_button.h"

#include "engine/core/application.h"
#include "engine/input/input.h"

namespace korvel {

void AxisButton::EveryFrame() {
    const Vector2 mouse = Input::mousePosition();  // origin bottom left
    const Vector2 gui{mouse.x, static_cast<float>(Screen::height()) - mouse.y};
    const bool inside = gui.x >= rect.x && gui.x <= rect.x + rect.width && gui.y >= rect.y &&
                        gui.y <= rect.y + rect.height;
    const bool holding = Input::GetMouseButton(0) && inside;
    if (holding) {
        Input::HoldAxis(this, axis, value);
    } else if (pressed) {
        Input::ReleaseAxis(this);
    }
    pressed = holding;
}

void AxisButton::OnDisabled() {
    Input::ReleaseAxis(this);
    pressed = false;
}

void AxisButton::Describe(Fields<AxisButton>& f) {
    f.Field("rect", &AxisButton::rect).Field("axis", &AxisButton::axis).Field("value", &AxisButton::value);
    f.Field("pressed", &AxisButton::pressed);
}

}  // namespace korvel
