// The widgets of a scene (labels, sprite widgets, sliders, fill images, texts) as the frame's
// 2D overlay, in scene order (children after their parents, so a child draws on top). A
// widget's rectangle is its own `rect`, or where its WidgetAnchor places it in its container
// (another widget's rectangle, or the screen), scaled about its centre by its object's scale
// (scale tweens). Also answers which widget a screen point taps.
#pragma once

#include <string>
#include <vector>

#include "engine/gui/overlay.h"
#include "engine/math/rect.h"
#include "engine/render/texture_cache.h"

namespace korvel {

class Scene;
class SceneObject;

struct WidgetHit {
    std::string path;  // the widget object's path
    Rect rect;         // GUI pixels, origin top left
};

struct WidgetOverlay {
    Overlay2D overlay;
    std::vector<WidgetHit> hits;  // in drawing order
    // The path of the topmost widget containing a GUI point; empty when none.
    std::string WidgetAt(Vector2 guiPoint) const;
};

// The on-screen rectangle of an object's widget (GUI pixels); the screen when it has none.
Rect WidgetRect(const SceneObject& object, Vector2 screen);

WidgetOverlay BuildWidgetOverlay(const Scene& scene, Vector2 screen, TextureCache& textures);
// The same over the given objects only (those with widgets, in scene order).
WidgetOverlay BuildWidgetOverlay(const std::vector<SceneObject*>& objects, Vector2 screen,
                                 TextureCache& textures);

// Slider look: track, filled part and handle.
inline constexpr Color kSliderTrack{0.15f, 0.15f, 0.15f, 0.85f};
inline constexpr Color kSliderFill{0.35f, 0.7f, 1.0f, 1};
inline constexpr Color kSliderHandle{0.95f, 0.95f, 0.95f, 1};

}  // namespace korvel
