#include "engine/gui/gui.h"

#include <algorithm>

#include "engine/core/engine_error.h"

namespace korvel {

void Gui::BeginPass() {
    tint_ = Color::White();
    flowY_ = kFlowOrigin.y;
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
