// The immediate-mode GUI service that components call in their GUI pass: buttons, labels,
// toggles, labels that flow from the top left, a global tint, filled and bordered screen
// rectangles, and the frame's 2D overlay. Rectangles are (x, y, width, height) in pixels with
// the origin at the top left. Backends: Dear ImGui (imgui_gui.h) and headless (headless_gui.h,
// which turns scripted clicks into button clicks). Both record what each pass drew (lastPass),
// for the dump and for tests.
//
// A caller draws only between BeginPass and EndPass (the engine opens the pass). A control
// reports a click in the pass in which it happens. Where controls overlap, the one drawn
// first in the pass takes the click; the later ones report none.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/gui/gui_style.h"
#include "engine/gui/overlay.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"

namespace korvel {

// One thing a GUI pass drew.
struct GuiRecord {
    enum class Kind { Label, Button, Toggle, FillRect, RectBorder, OverlaySprite, OverlayText };
    Kind kind = Kind::Label;
    Rect rect;
    std::string text;              // overlay sprites: the texture's name
    Color color = Color::White();  // after the tint (labels: the style colour tinted)
    GuiStyle style;                // labels and overlay texts
    bool value = false;            // Button: clicked in this pass; Toggle: value after the pass
    float thickness = 0;           // RectBorder
};

class Gui {
  public:
    virtual ~Gui() = default;

    // Opens a pass: the tint goes back to white and flowing labels start at the top left.
    virtual void BeginPass();
    virtual void EndPass() = 0;

    // Registers a TrueType font file under `name` for GuiStyle::font, at `pixelSize`, outside a
    // pass; loading a name again keeps the first. Backends without fonts answer false.
    virtual bool LoadFont(const std::string& /*name*/, const std::string& /*path*/,
                          float /*pixelSize*/) {
        return false;
    }

    // Width and height of the screen in pixels.
    virtual Vector2 ScreenSize() const = 0;
    // Size of a text in the style, wrapped at wrapWidth when > 0.
    virtual Vector2 TextSize(std::string_view text, const GuiStyle& style,
                             float wrapWidth) const = 0;

    // True in the pass in which the button is clicked.
    virtual bool Button(Rect rect, std::string_view text) = 0;
    virtual void Label(Rect rect, std::string_view text, const GuiStyle& style = {}) = 0;
    // A tick box bound to `value`: a click flips it. True when it flipped in this pass.
    virtual bool Toggle(Rect rect, bool& value, std::string_view text) = 0;
    // A label under the previous flowing label of this pass, the first at the top left, as
    // wide as the screen and as high as its (wrapped) text.
    void FlowLabel(std::string_view text, const GuiStyle& style = {});

    // Multiplies the colours of everything drawn after it in this pass.
    void SetTint(Color tint) { tint_ = tint; }
    Color tint() const { return tint_; }

    virtual void FillRect(Rect rect, Color color) = 0;
    // A border `thickness` pixels wide, inside the rectangle.
    virtual void DrawRectBorder(Rect rect, float thickness, Color color) = 0;
    // The HUD's sprites and texts, under the controls of this pass (not tinted).
    virtual void DrawOverlay(const Overlay2D& overlay) = 0;

    // What the last finished pass drew, in drawing order.
    const std::vector<GuiRecord>& lastPass() const { return last_; }
    // True when a button or toggle of the last pass (or of the pass being drawn) covers the
    // screen point (pixels, origin top left): a click there belongs to the GUI, so the window
    // turns it into no widget tap of the game behind.
    bool ControlAt(Vector2 point) const;

    // Where flowing labels start and how far apart they stand, pixels.
    static constexpr Vector2 kFlowOrigin{4, 4};
    static constexpr float kFlowSpacing = 4;

  protected:
    Color Tinted(Color c) const {
        return {c.r * tint_.r, c.g * tint_.g, c.b * tint_.b, c.a * tint_.a};
    }
    // The backends note each control and box as they draw it, and end the record with the pass.
    void RecordButton(Rect rect, std::string_view text, bool clicked);
    void RecordLabel(Rect rect, std::string_view text, const GuiStyle& style);
    void RecordToggle(Rect rect, std::string_view text, bool value);
    void RecordFill(Rect rect, Color color);
    void RecordBorder(Rect rect, float thickness, Color color);
    void RecordOverlay(const Overlay2D& overlay);
    void FinishRecord();

  private:
    Color tint_ = Color::White();
    float flowY_ = kFlowOrigin.y;
    std::vector<GuiRecord> current_, last_;
};

// The GUI of the running game, that components draw with in their GUI pass; set by the render
// system. CurrentGui raises an EngineError when there is none.
Gui& CurrentGui();
Gui* CurrentGuiOrNull();
void SetCurrentGui(Gui* gui);

}  // namespace korvel
