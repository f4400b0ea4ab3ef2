// The in-game widget toolkit as components: text labels, 2D sprite widgets, sliders, scale
// tweens, anchoring to a container's rectangle and taps bound to operations; and the engine's
// built-in UI (a fillable image and a text). They hold the state the game reads and writes;
// the renderer draws them on screen, headless runs keep the same state.
#pragma once

#include <string>

#include "engine/gui/gui_style.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/resources/basic_assets.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace korvel {

// A text label; `rect` is its box in screen pixels (top left origin) before anchoring.
class TextLabel : public Component {
  public:
    std::string text;
    Color color = Color::White();
    int fontSize = 24;
    Rect rect{0, 0, 200, 40};
    TextAlign alignment = TextAlign::UpperLeft;  // of the text in its rect
    static void Describe(Fields<TextLabel>& f);
};

// A 2D image: sprite, tint colour and alpha. It is drawn turned by its object's world rotation
// about the z axis (counter-clockwise on screen), about `pivot`.
class SpriteWidget : public Component {
  public:
    Ref<Sprite> sprite;
    Color color = Color::White();
    float alpha = 1;
    Rect rect{0, 0, 64, 64};
    bool preserveAspect = false;  // fit the image in the rect, centred, without stretching it
    Vector2 pivot{0.5f, 0.5f};    // fraction of the rect, from its top left
    static void Describe(Fields<SpriteWidget>& f);
};

// A horizontal bar with a value in [minValue, maxValue]; out-of-range values are limited.
class Slider : public Component {
  public:
    float value = 0;
    float minValue = 0;
    float maxValue = 1;
    Rect rect{0, 0, 200, 20};
    void SetValue(float v);
    static void Describe(Fields<Slider>& f);
};

// Plays the object's local scale from `from` to `to` over `duration` seconds of frame time.
class ScaleTween : public Component {
  public:
    Vector3 from{1, 1, 1};
    Vector3 to{1.3f, 1.3f, 1.3f};
    float duration = 0.3f;
    // Back to the start: the scale is `from` and the tween stands still.
    void ResetToBeginning();
    void PlayForward();
    bool isPlaying() const { return playing_; }
    float elapsed() const { return elapsed_; }
    void EveryFrame() override;
    static void Describe(Fields<ScaleTween>& f);

  private:
    bool playing_ = false;
    float elapsed_ = 0;
};

// Places the widget's rect relative to its container's rect: anchors are fractions of the
// container (0 left/top, 1 right/bottom), offsets are pixels.
class WidgetAnchor : public Component {
  public:
    Ref<SceneObject> container;  // null: the screen
    Vector2 anchorMin{0, 0};
    Vector2 anchorMax{0, 0};
    Vector2 offsetMin{0, 0};
    Vector2 offsetMax{100, 30};
    Rect Resolve(Rect containerRect) const;
    static void Describe(Fields<WidgetAnchor>& f);
};

// Calls an operation of a component on `target` when this widget is tapped (or held, for
// press-and-hold controls: `held` is true while a pointer is down on it).
class TapBinding : public Component {
  public:
    Ref<SceneObject> target;
    std::string component;  // type name of the component on target
    std::string operation;
    std::string argument;  // JSON text of the argument; empty for none
    void OnTap() override;
    static void Describe(Fields<TapBinding>& f);
};

// The engine UI's fillable image: a fill amount in [0, 1] and a colour.
class FillImage : public Component {
  public:
    float fillAmount = 1;
    Color color = Color::White();
    Rect rect{0, 0, 200, 20};
    static void Describe(Fields<FillImage>& f);
};

// The engine UI's text.
class UiText : public Component {
  public:
    std::string text;
    Color color = Color::White();
    int fontSize = 24;
    Rect rect{0, 0, 200, 40};
    static void Describe(Fields<UiText>& f);
};

void RegisterWidgetComponents();

}  // namespace korvel
