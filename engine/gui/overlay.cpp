/*
 * Appends one filled item per call; fields a call leaves alone keep OverlayItem's defaults, so a
 * sprite shows its whole texture unrotated and a text keeps its style's colour.
 */
#include "engine/gui/overlay.h"

#include <utility>

namespace korvel {

void Overlay2D::AddSprite(Rect rect, const Texture* texture, Color color) {
    OverlayItem item;
    item.kind = OverlayItem::Kind::Sprite;
    item.rect = rect;
    item.texture = texture;
    item.color = color;
    items.push_back(std::move(item));
}

void Overlay2D::AddText(Rect rect, std::string text, const GuiStyle& style) {
    OverlayItem item;
    item.kind = OverlayItem::Kind::Text;
    item.rect = rect;
    item.text = std::move(text);
    item.style = style;
    items.push_back(std::move(item));
}

}  // namespace korvel
