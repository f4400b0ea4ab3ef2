// The GUI without a screen: answers the same calls as the ImGui backend, records what each
// pass drew (labels with rectangle and text, buttons, toggles, rectangles, overlay items) and
// turns scripted clicks at screen points into clicks of the controls at those points, so
// tests press a button by its position or by its text. Text is measured as the built-in
// monospaced font (7 x 13 pixels per character at size 13).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/gui/gui.h"

namespace korvel {

class HeadlessGui final : public Gui {
  public:
    explicit HeadlessGui(Vector2 screenSize = {1280, 720}) : screen_(screenSize) {}

    void BeginPass() override;
    void EndPass() override;
    Vector2 ScreenSize() const override { return screen_; }
    void SetScreenSize(Vector2 size) { screen_ = size; }
    Vector2 TextSize(std::string_view text, const GuiStyle& style, float wrapWidth) const override;

    bool Button(Rect rect, std::string_view text) override;
    void Label(Rect rect, std::string_view text, const GuiStyle& style = {}) override;
    bool Toggle(Rect rect, bool& value, std::string_view text) override;
    void FillRect(Rect rect, Color color) override;
    void DrawRectBorder(Rect rect, float thickness, Color color) override;
    void DrawOverlay(const Overlay2D& overlay) override;

    // A mouse click (press and release) at a GUI point, delivered to the next pass; several
    // clicks go to consecutive passes, one each, as the engine runs a pass per GUI event.
    void ClickAt(Vector2 point);
    // Clicks the middle of the first button or toggle showing `text` in the last finished
    // pass; false when there is none.
    bool Click(std::string_view text);

    // Records of the last finished pass of one kind with this text; null when none.
    const GuiRecord* Find(GuiRecord::Kind kind, std::string_view text) const;
    std::vector<std::string> Texts(GuiRecord::Kind kind) const;
    int passCount() const { return passes_; }
    bool inPass() const { return inPass_; }

  private:
    // True (and the click is used up) when this pass's click falls in rect.
    bool TakeClick(Rect rect);

    Vector2 screen_;
    std::deque<Vector2> pending_;
    bool hasClick_ = false;
    Vector2 click_;
    bool inPass_ = false;
    int passes_ = 0;
};

}  // namespace korvel
