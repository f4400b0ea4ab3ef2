// An on-screen driving control: while a pointer (the mouse or any finger) is held down inside
// `rect`, the named input axis reads `value` (a pedal: "Vertical" 1, a brake: "Vertical" -1,
// steering buttons: "Horizontal" -1 and 1). `rect` is in GUI pixels with the origin top left, the
// same rectangle as the sprite widget that draws the button; an object anchored to the screen (a
// WidgetAnchor without container) uses its anchored rectangle instead.
#pragma once

#include <string>

#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace korvel {

// Where a widget object is on screen now (GUI pixels, origin top left): anchored to the screen
// (a WidgetAnchor without container) it follows its anchor at any window size, else `rect`.
Rect WidgetScreenRect(const SceneObject& object, Rect rect);
// A pointer's position (pixels from the bottom left) in GUI pixels (origin top left).
Vector2 OnGui(Vector2 fromBottomLeft);

class AxisButton : public Component {
  public:
    Rect rect{0, 0, 120, 120};
    std::string axis = "Vertical";
    float value = 1;
    bool pressed = false;  // read only: held down this frame
    // Where the button is on screen now.
    Rect ScreenRect() const;
    void EveryFrame() override;
    void OnDisabled() override;
    static void Describe(Fields<AxisButton>& f);
};

}  // namespace korvel
