/*
 * Turns objects with widgets into a flat list of 2D sprites and texts, in the order the objects
 * are given. For each active object the rectangle is resolved first, through its chain of anchors,
 * and all widgets on that object then draw into it. An object that added at least one item also
 * leaves a hit, and WidgetAt searches those hits backwards to find the topmost.
 */
#include "engine/render/widget_overlay.h"

#include <cmath>

#include "engine/math/scalar.h"
#include "engine/scene/scene.h"
#include "engine/widgets/widgets.h"

namespace korvel {

namespace {

// Anchors may chain through containers; a chain longer than this (or a loop) stops at the
// screen instead of recursing for ever.
constexpr int kMaxAnchorChain = 32;

template <typename W>
const W* Live(const SceneObject& o) {
    const W* w = o.GetComponent<W>();
    return w && w->isActiveAndEnabled() ? w : nullptr;
}

// The first kind found decides, in this order, for an object with several widgets. A disabled
// widget still gives its rect, unlike in Live.
bool OwnRect(const SceneObject& o, Rect& out) {
    if (auto* w = o.GetComponent<TextLabel>()) return out = w->rect, true;
    if (auto* w = o.GetComponent<SpriteWidget>()) return out = w->rect, true;
    if (auto* w = o.GetComponent<Slider>()) return out = w->rect, true;
    if (auto* w = o.GetComponent<FillImage>()) return out = w->rect, true;
    if (auto* w = o.GetComponent<UiText>()) return out = w->rect, true;
    return false;
}

// A rect at (10, 10) of 100 x 20 with scale 2 keeps its centre (60, 20) and becomes 200 x 40 at
// (-40, 0).
Rect ScaledAboutCentre(Rect r, Vector3 scale) {
    Vector2 c = r.center();
    float w = r.width * scale.x, h = r.height * scale.y;
    return {c.x - w / 2, c.y - h / 2, w, h};
}

// An anchor overrides the widget's own rect. The container is resolved the same way first, so its
// scale is already in the rectangle the anchor works from. A missing container, or the object
// itself, means the screen.
Rect ResolveRect(const SceneObject& o, Vector2 screen, int depth) {
    const Rect screenRect{0, 0, screen.x, screen.y};
    Rect r;
    bool hasRect = OwnRect(o, r);
    if (const WidgetAnchor* a = o.GetComponent<WidgetAnchor>()) {
        Rect container = screenRect;
        if (const SceneObject* c = a->container.get(); c && c != &o && depth < kMaxAnchorChain)
            container = ResolveRect(*c, screen, depth + 1);
        r = a->Resolve(container);
        hasRect = true;
    }
    // With neither widget nor anchor the object stands for the whole screen, and its scale is left
    // out.
    if (!hasRect) return screenRect;
    return ScaledAboutCentre(r, o.placement().lossyScale());
}

// The object's turn about the world z axis, degrees clockwise on screen (y runs down there).
float ScreenTurn(const SceneObject& o) {
    const Vector3 right = o.placement().rotation() * Vector3::Right();
    // The object's right axis points along z here, so it has no direction on screen to measure.
    if (std::fabs(right.x) + std::fabs(right.y) < 1e-6f) return 0;
    return -std::atan2(right.y, right.x) * kRadToDeg;
}

GuiStyle TextStyle(int fontSize, Color color, TextAlign alignment = TextAlign::UpperLeft) {
    GuiStyle s;
    s.fontSize = static_cast<float>(std::max(fontSize, 1));
    s.color = color;
    s.alignment = alignment;
    return s;
}

// The largest rect of the image's proportions inside `r`, centred.
Rect FitAspect(Rect r, Vector2 image) {
    // Written as negated comparisons so that NaN sizes also return the rect unchanged. An image of
    // 200 x 100 in a 100 x 100 rect gets scale 0.5 and sits 25 below the top.
    if (!(image.x > 0 && image.y > 0) || !(r.width > 0 && r.height > 0)) return r;
    const float scale = std::min(r.width / image.x, r.height / image.y);
    const float w = image.x * scale, h = image.y * scale;
    return {r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
}

}  // namespace

Rect WidgetRect(const SceneObject& object, Vector2 screen) {
    return ResolveRect(object, screen, 0);
}

std::string WidgetOverlay::WidgetAt(Vector2 p) const {
    for (auto it = hits.rbegin(); it != hits.rend(); ++it)
        if (it->rect.Contains(p)) return it->path;
    return {};
}

WidgetOverlay BuildWidgetOverlay(const Scene& scene, Vector2 screen, TextureCache& textures) {
    return BuildWidgetOverlay(scene.objects(), screen, textures);
}

WidgetOverlay BuildWidgetOverlay(const std::vector<SceneObject*>& objects, Vector2 screen,
                                 TextureCache& textures) {
    WidgetOverlay out;
    Overlay2D& ov = out.overlay;
    for (SceneObject* o : objects) {
        if (!o->activeInHierarchy()) continue;
        const std::size_t before = ov.items.size();
        Rect rect = WidgetRect(*o, screen);
        if (auto* w = Live<SpriteWidget>(*o)) {
            Color c = w->color;
            c.a *= Clamp01(w->alpha);
            const Rect drawn =
                w->preserveAspect && w->sprite ? FitAspect(rect, w->sprite->size) : rect;
            ov.AddSprite(drawn, textures.ForSprite(w->sprite.get()), c);
            ov.items.back().rotation = ScreenTurn(*o);
            ov.items.back().pivot = w->pivot;
        }
        if (auto* w = Live<FillImage>(*o)) {
            float fill = std::isnan(w->fillAmount) ? 0 : Clamp01(w->fillAmount);
            ov.AddSprite({rect.x, rect.y, rect.width * fill, rect.height}, nullptr, w->color);
        }
        if (auto* w = Live<Slider>(*o)) {
            // From 10 to 30, a value of 15 gives 5 / 20 = 0.25. An empty or reversed range counts
            // as 0, as does a NaN value.
            float span = w->maxValue - w->minValue;
            float t = span > 0 ? Clamp01((w->value - w->minValue) / span) : 0;
            if (std::isnan(t)) t = 0;
            ov.AddSprite(rect, nullptr, kSliderTrack);
            ov.AddSprite({rect.x, rect.y, rect.width * t, rect.height}, nullptr, kSliderFill);
            // The handle is centred on the end of the filled part: for a rect at x 0, 200 wide and
            // 20 high, t = 0.25 puts it from 44 to 56. At either end half of it sticks out.
            float handle = std::min(rect.height, 12.0f);
            ov.AddSprite(
                {rect.x + rect.width * t - handle / 2, rect.y - 2, handle, rect.height + 4},
                nullptr, kSliderHandle);
        }
        if (auto* w = Live<TextLabel>(*o))
            ov.AddText(rect, w->text, TextStyle(w->fontSize, w->color, w->alignment));
        if (auto* w = Live<UiText>(*o)) ov.AddText(rect, w->text, TextStyle(w->fontSize, w->color));
        // The hit takes the whole rect, so the unfilled part of a bar and the margins around a
        // fitted sprite can be tapped too.
        if (ov.items.size() > before) out.hits.push_back({o->path(), rect});
    }
    return out;
}

}  // namespace korvel
