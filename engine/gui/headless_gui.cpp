#include "engine/gui/headless_gui.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace korvel {

namespace {
// Lines of `text` when at most `perLine` characters fit on a line (0 = no wrapping): breaks at
// newlines, and before a word that would overflow (the space there is dropped); a word longer
// than a line is cut. `longest` gets the longest line in characters.
int CountLines(std::string_view text, int perLine, int& longest) {
    int lines = 1, column = 0;
    bool lineStart = true;  // at the start of the text or just after a newline
    longest = 0;
    std::size_t i = 0;
    while (true) {
        std::size_t end = text.find_first_of(" \n", i);
        if (end == std::string_view::npos) end = text.size();
        int word = static_cast<int>(end - i);
        int need = (lineStart ? 0 : 1) + word;
        if (perLine > 0 && column > 0 && column + need > perLine) {
            longest = std::max(longest, column);
            ++lines, column = 0, need = word;
        }
        while (perLine > 0 && need > perLine) {
            longest = std::max(longest, perLine);
            ++lines, need -= perLine;
        }
        column += need;
        lineStart = false;
        if (end >= text.size()) break;
        if (text[end] == '\n') {
            longest = std::max(longest, column);
            ++lines, column = 0, lineStart = true;
        }
        i = end + 1;
    }
    longest = std::max(longest, column);
    return lines;
}
}  // namespace

Vector2 HeadlessGui::TextSize(std::string_view text, const GuiStyle& style, float wrapWidth) const {
    float size = style.fontSize > 0 ? style.fontSize : kDefaultFontSize;
    float glyph = kDefaultGlyphWidth * size / kDefaultFontSize;
    int perLine = wrapWidth > 0 ? std::max(1, static_cast<int>(std::floor(wrapWidth / glyph))) : 0;
    int longest = 0;
    int lines = CountLines(text, perLine, longest);
    return {longest * glyph, lines * size};
}

void HeadlessGui::BeginPass() {
    Gui::BeginPass();
    if (inPass_) Log::Warning("GUI pass opened twice; the first is closed");
    inPass_ = true;
    current_.clear();
    hasClick_ = !pending_.empty();
    if (hasClick_) {
        click_ = pending_.front();
        pending_.pop_front();
    }
}

void HeadlessGui::EndPass() {
    inPass_ = false;
    hasClick_ = false;  // a click nobody took is gone, as a real click on empty space
    last_ = std::move(current_);
    current_.clear();
    ++passes_;
}

bool HeadlessGui::TakeClick(Rect rect) {
    if (!hasClick_ || !rect.Contains(click_)) return false;
    hasClick_ = false;
    return true;
}

bool HeadlessGui::Button(Rect rect, std::string_view text) {
    NoteControl(rect);
    bool clicked = TakeClick(rect);
    GuiRecord r;
    r.kind = GuiRecord::Kind::Button;
    r.rect = rect;
    r.text = std::string(text);
    r.color = Tinted(Color::White());
    r.value = clicked;
    current_.push_back(std::move(r));
    return clicked;
}

void HeadlessGui::Label(Rect rect, std::string_view text, const GuiStyle& style) {
    GuiRecord r;
    r.kind = GuiRecord::Kind::Label;
    r.rect = rect;
    r.text = std::string(text);
    r.style = style;
    r.color = Tinted(style.color);
    current_.push_back(std::move(r));
}

bool HeadlessGui::Toggle(Rect rect, bool& value, std::string_view text) {
    NoteControl(rect);
    bool clicked = TakeClick(rect);
    if (clicked) value = !value;
    GuiRecord r;
    r.kind = GuiRecord::Kind::Toggle;
    r.rect = rect;
    r.text = std::string(text);
    r.color = Tinted(Color::White());
    r.value = value;
    current_.push_back(std::move(r));
    return clicked;
}

void HeadlessGui::FillRect(Rect rect, Color color) {
    GuiRecord r;
    r.kind = GuiRecord::Kind::FillRect;
    r.rect = rect;
    r.color = Tinted(color);
    current_.push_back(std::move(r));
}

void HeadlessGui::DrawRectBorder(Rect rect, float thickness, Color color) {
    GuiRecord r;
    r.kind = GuiRecord::Kind::RectBorder;
    r.rect = rect;
    r.color = Tinted(color);
    r.thickness = thickness;
    current_.push_back(std::move(r));
}

void HeadlessGui::DrawOverlay(const Overlay2D& overlay) {
    for (const OverlayItem& item : overlay.items) {
        GuiRecord r;
        r.rect = item.rect;
        r.color = item.color;
        if (item.kind == OverlayItem::Kind::Text) {
            r.kind = GuiRecord::Kind::OverlayText;
            r.text = item.text;
            r.style = item.style;
        } else {
            r.kind = GuiRecord::Kind::OverlaySprite;
            r.text = item.texture ? item.texture->name : "";
        }
        current_.push_back(std::move(r));
    }
}

void HeadlessGui::ClickAt(Vector2 point) { pending_.push_back(point); }

bool HeadlessGui::Click(std::string_view text) {
    for (const GuiRecord& r : last_) {
        if ((r.kind == GuiRecord::Kind::Button || r.kind == GuiRecord::Kind::Toggle) &&
            r.text == text) {
            ClickAt(r.rect.center());
            return true;
        }
    }
    return false;
}

const GuiRecord* HeadlessGui::Find(GuiRecord::Kind kind, std::string_view text) const {
    for (const GuiRecord& r : last_)
        if (r.kind == kind && r.text == text) return &r;
    return nullptr;
}

std::vector<std::string> HeadlessGui::Texts(GuiRecord::Kind kind) const {
    std::vector<std::string> out;
    for (const GuiRecord& r : last_)
        if (r.kind == kind) out.push_back(r.text);
    return out;
}

}  // namespace korvel
