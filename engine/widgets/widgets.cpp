/*
 * Describes the widget components' fields to the engine, registers their types by name, and holds
 * the behaviour some of them have: limiting a slider, animating a scale, resolving anchors and
 * passing on taps. A tap reaches its component through strings, a type name and an operation name,
 * so renaming either one breaks bindings that use it.
 */
#include "engine/widgets/widgets.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/scalar.h"
#include "engine/scene/component_types.h"
#include "engine/scene/field_json.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/axis_button.h"

namespace korvel {

void TextLabel::Describe(Fields<TextLabel>& f) {
    f.Field("text", &TextLabel::text).Field("color", &TextLabel::color);
    f.Field("fontSize", &TextLabel::fontSize).Range(1, 512).Field("rect", &TextLabel::rect);
    f.Field("alignment", &TextLabel::alignment);
}

void SpriteWidget::Describe(Fields<SpriteWidget>& f) {
    f.Field("sprite", &SpriteWidget::sprite).Field("color", &SpriteWidget::color);
    f.Field("alpha", &SpriteWidget::alpha).Field("rect", &SpriteWidget::rect);
    f.Field("preserveAspect", &SpriteWidget::preserveAspect);
    f.Field("pivot", &SpriteWidget::pivot);
}

// NaN compares false with every number, so limit comparisons cannot be relied on to catch it; it
// becomes minValue instead.
void Slider::SetValue(float v) {
    value = std::isnan(v) ? minValue : Clamp(v, minValue, maxValue);
}

void Slider::Describe(Fields<Slider>& f) {
    f.Field("value", &Slider::value).Field("minValue", &Slider::minValue);
    f.Field("maxValue", &Slider::maxValue).Field("rect", &Slider::rect);
}

void ScaleTween::ResetToBeginning() {
    playing_ = false;
    elapsed_ = 0;
    placement().SetLocalScale(from);
}

// Does not rewind. After a finished run elapsed_ is still at or past duration, so the next frame
// sets the end scale and stops again unless ResetToBeginning came first.
void ScaleTween::PlayForward() {
    playing_ = true;
}

void ScaleTween::EveryFrame() {
    if (!playing_) return;
    elapsed_ += Time::frameTime();
    // A duration of zero or less goes straight to the end and avoids the division. With duration
    // 0.5 and 0.125 elapsed, t is 0.25; a long last frame stops at 1 and cannot overshoot.
    float t = duration > 0 ? Clamp01(elapsed_ / duration) : 1.0f;
    placement().SetLocalScale(LerpUnclamped(from, to, t));
    if (t >= 1) playing_ = false;
}

void ScaleTween::Describe(Fields<ScaleTween>& f) {
    f.Field("from", &ScaleTween::from)
        .Field("to", &ScaleTween::to)
        .Field("duration", &ScaleTween::duration);
    f.Operation("ResetToBeginning", &ScaleTween::ResetToBeginning)
        .Operation("PlayForward", &ScaleTween::PlayForward);
}

// Anchors are fractions of the container, and offsets are pixels added to each edge. In a
// container 800 wide at x = 0, anchors 0.5 and 1 with offsets 10 and -10 give edges 410 and 790, a
// width of 380. Equal anchors leave the size to the offsets alone.
Rect WidgetAnchor::Resolve(Rect c) const {
    float x0 = c.x + c.width * anchorMin.x + offsetMin.x;
    float y0 = c.y + c.height * anchorMin.y + offsetMin.y;
    float x1 = c.x + c.width * anchorMax.x + offsetMax.x;
    float y1 = c.y + c.height * anchorMax.y + offsetMax.y;
    return {x0, y0, x1 - x0, y1 - y0};
}

void WidgetAnchor::Describe(Fields<WidgetAnchor>& f) {
    f.Field("container", &WidgetAnchor::container).Field("anchorMin", &WidgetAnchor::anchorMin);
    f.Field("anchorMax", &WidgetAnchor::anchorMax).Field("offsetMin", &WidgetAnchor::offsetMin);
    f.Field("offsetMax", &WidgetAnchor::offsetMax);
}

void TapBinding::OnTap() {
    SceneObject& t = *target;  // an absent target is a broken scene precondition
    Json arg = nullptr;
    if (!argument.empty()) {
        // The last argument turns parse exceptions off, so bad text comes back as a discarded
        // value and can be reported with the argument quoted. An empty argument skips parsing and
        // is passed as JSON null.
        arg = Json::parse(argument, nullptr, false);
        if (arg.is_discarded())
            ThrowEngineError("the tap argument \"" + argument + "\" is not valid JSON");
    }
    // The first enabled component of the named type takes the tap, and the search ends there.
    // Disabled ones are passed over, so a later enabled one of the same type can still answer.
    for (const auto& c : t.components())
        if (c->typeName() == component && c->isActiveAndEnabled()) {
            if (!ComponentTypes::Invoke(*c, operation, arg))
                ThrowEngineError(component + " has no operation \"" + operation + "\"");
            return;
        }
    ThrowEngineError("object \"" + t.path() + "\" has no enabled " + component);
}

void TapBinding::Describe(Fields<TapBinding>& f) {
    f.Field("target", &TapBinding::target).Field("component", &TapBinding::component);
    f.Field("operation", &TapBinding::operation).Field("argument", &TapBinding::argument);
}

void FillImage::Describe(Fields<FillImage>& f) {
    f.Field("fillAmount", &FillImage::fillAmount)
        .Field("color", &FillImage::color)
        .Field("rect", &FillImage::rect);
}

void UiText::Describe(Fields<UiText>& f) {
    f.Field("text", &UiText::text).Field("color", &UiText::color);
    f.Field("fontSize", &UiText::fontSize).Range(1, 512).Field("rect", &UiText::rect);
}

// A widget type added to this group needs its own line here; AxisButton is included although its
// code is in separate files.
void RegisterWidgetComponents() {
    ComponentTypes::Register<TextLabel>("TextLabel");
    ComponentTypes::Register<SpriteWidget>("SpriteWidget");
    ComponentTypes::Register<Slider>("Slider");
    ComponentTypes::Register<ScaleTween>("ScaleTween");
    ComponentTypes::Register<WidgetAnchor>("WidgetAnchor");
    ComponentTypes::Register<TapBinding>("TapBinding");
    ComponentTypes::Register<FillImage>("FillImage");
    ComponentTypes::Register<UiText>("UiText");
    ComponentTypes::Register<AxisButton>("AxisButton");
}

}  // namespace korvel
