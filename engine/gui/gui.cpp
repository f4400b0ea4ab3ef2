#include "engine/gui/gui.h"

#include <algorithm>

#include "engine/core/engine_error.h"

namespace korvel {

void Gui::BeginPass() {
    tint_ = Color::White();
    flowY_ = kFlowOrigin.y;
    lastControls_ = std::move(passControls_);
    passControls_.clear();
}

bool Gui::ControlAt(Vector2 p) const {
    auto inside = [p](const Rect& r) {
        return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
    };
    for (const std::vector<Rect>* list : {&lastControls_, &passControls_})
        for (const Rect& r : *list)
            if (inside(r)) return true;
    return false;
}

void Gui::FlowLabel(std::string_view text, const GuiStyle& style) {
    float width = std::max(0.0f, ScreenSize().x - 2 * kFlowOrigin.x);
    Vector2 size = TextSize(text, style, style.wordWrap ? width : 0);
    Label({kFlowOrigin.x, flowY_, width, size.y}, text, style);
    flowY_ += size.y + kFlowSpacing;
}

namespace {
Gui* gCurrentGui = nullptr;
}  // namespace

Gui& CurrentGui() {
    if (!gCurrentGui) ThrowEngineError("no GUI is running");
    return *gCurrentGui;
}

Gui* CurrentGuiOrNull() { return gCurrentGui; }

void SetCurrentGui(Gui* gui) { gCurrentGui = gui; }

}  // namespace korvel
