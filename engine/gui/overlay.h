// The 2D overlay of a frame: HUD sprites and texts in GUI coordinates (pixels, origin top
// left), drawn in list order under the immediate-mode GUI's controls. Filled by the widget
// toolkit each frame and handed to Gui::DrawOverlay.
#pragma once

#include <string>
#include <vector>

#include "engine/gui/gui_style.h"
#include "engine/math/rect.h"
#include "engine/render/texture.h"

namespace korvel {

struct OverlayItem {
    enum class Kind { Sprite, Text };
    Kind kind = Kind::Sprite;
    Rect rect;                     // pixels, origin top left
    Color color = Color::White();  // multiplies the texture, or the text colour
    // Sprite: an absent texture draws a plain rectangle of `color`.
    const Texture* texture = nullptr;
    Rect uv{0, 0, 1, 1};        // part of the texture, origin bottom left
    float rotation = 0;         // degrees, clockwise on screen, about `pivot`
    Vector2 pivot{0.5f, 0.5f};  // fraction of rect, from its top left
    // Text.
    std::string text;
    GuiStyle style;  // style.color is multiplied by `color`
};

struct Overlay2D {
    std::vector<OverlayItem> items;

    void AddSprite(Rect rect, const Texture* texture, Color color = Color::White());
    void AddText(Rect rect, std::string text, const GuiStyle& style = {});
    void Clear() { items.clear(); }
};

}  // namespace korvel
