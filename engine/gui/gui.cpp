/*
 * Holds what the backends share: the records of the pass being drawn, the tint and the height at
 * which the next flowing label goes. BeginPass resets all three, the Record methods append to
 * current_ in drawing order, and FinishRecord moves that list to last_, so the last finished pass
 * stays readable while the next is built. The running GUI is a plain pointer, neither owned nor
 * deleted here.
 */
#include "engine/gui/gui.h"

#include <algorithm>

#include "engine/core/engine_error.h"

namespace korvel {

void Gui::BeginPass() {
    tint_ = Color::White();
    flowY_ = kFlowOrigin.y;
    current_.clear();
}

void Gui::RecordButton(Rect rect, std::string_view text, bool clicked) {
    current_.push_back(
        {GuiRecord::Kind::Button, rect, std::string(text), Tinted(Color::White()), {}, clicked, 0});
}

void Gui::RecordLabel(Rect rect, std::string_view text, const GuiStyle& style) {
    current_.push_back(
        {GuiRecord::Kind::Label, rect, std::string(text), Tinted(style.color), style, false, 0});
}

void Gui::RecordToggle(Rect rect, std::string_view text, bool value) {
    current_.push_back(
        {GuiRecord::Kind::Toggle, rect, std::string(text), Tinted(Color::White()), {}, value, 0});
}

void Gui::RecordFill(Rect rect, Color color) {
    current_.push_back({GuiRecord::Kind::FillRect, rect, "", Tinted(color), {}, false, 0});
}

void Gui::RecordBorder(Rect rect, float thickness, Color color) {
    current_.push_back(
        {GuiRecord::Kind::RectBorder, rect, "", Tinted(color), {}, false, thickness});
}

// A text is recorded with the item's colour alone, its style colour staying in the style; a sprite
// without a texture gets an empty name.
void Gui::RecordOverlay(const Overlay2D& overlay) {
    for (const OverlayItem& item : overlay.items) {
        if (item.kind == OverlayItem::Kind::Text)
            current_.push_back({GuiRecord::Kind::OverlayText, item.rect, item.text, item.color,
                                item.style, false, 0});
        else
            current_.push_back({GuiRecord::Kind::OverlaySprite,
                                item.rect,
                                item.texture ? item.texture->name : "",
                                item.color,
                                {},
                                false,
                                0});
    }
}

void Gui::FinishRecord() {
    last_ = std::move(current_);
    // A vector that was moved from may hold anything valid, so it is emptied before reuse.
    current_.clear();
}

bool Gui::ControlAt(Vector2 p) const {
    for (const std::vector<GuiRecord>* pass : {&last_, &current_})
        for (const GuiRecord& r : *pass) {
            const bool control =
                r.kind == GuiRecord::Kind::Button || r.kind == GuiRecord::Kind::Toggle;
            // The right and bottom edges are outside, so controls that touch never share a point:
            // with x 10 and width 20, 10 hits and 30 misses.
            if (control && p.x >= r.rect.x && p.x < r.rect.x + r.rect.width && p.y >= r.rect.y &&
                p.y < r.rect.y + r.rect.height)
                return true;
        }
    return false;
}

void Gui::FlowLabel(std::string_view text, const GuiStyle& style) {
    float width = std::max(0.0f, ScreenSize().x - 2 * kFlowOrigin.x);
    Vector2 size = TextSize(text, style, style.wordWrap ? width : 0);
    Label({kFlowOrigin.x, flowY_, width, size.y}, text, style);
    // A first label 13 pixels high puts the next one at 4 + 13 + 4 = 21.
    flowY_ += size.y + kFlowSpacing;
}

namespace {
Gui* gCurrentGui = nullptr;
}  // namespace

Gui& CurrentGui() {
    if (!gCurrentGui) ThrowEngineError("no GUI is running");
    return *gCurrentGui;
}

Gui* CurrentGuiOrNull() {
    return gCurrentGui;
}

void SetCurrentGui(Gui* gui) {
    gCurrentGui = gui;
}

}  // namespace korvel
