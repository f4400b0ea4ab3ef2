/*
 * Runs the GUI calls against data instead of a display: drawing only adds records, and clicks come
 * from a queue of points. BeginPass takes one point from the queue, Button and Toggle test their
 * rectangles against it, and EndPass drops it if unclaimed and publishes the records. Click, Find
 * and Texts read the last finished pass, so they find nothing before one has ended.
 */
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
        // With 5 per line, "aaa bbb" has column 3 and needs 4 more, so the line closes at 3 and
        // the second word starts the next without its space.
        if (perLine > 0 && column > 0 && column + need > perLine) {
            longest = std::max(longest, column);
            ++lines, column = 0, need = word;
        }
        // Strictly greater, so a remainder that just fills a line stays on it: at 5 per line, 12
        // characters take 3 lines and 10 take 2.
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
    // At size 26 a glyph is 14 pixels wide, so a width of 100 holds 7. The minimum of 1 matters
    // because 0 would turn wrapping off.
    int perLine = wrapWidth > 0 ? std::max(1, static_cast<int>(std::floor(wrapWidth / glyph))) : 0;
    int longest = 0;
    int lines = CountLines(text, perLine, longest);
    return {longest * glyph, lines * size};
}

void HeadlessGui::BeginPass() {
    Gui::BeginPass();
    if (inPass_) Log::Warning("GUI pass opened twice; the first is closed");
    inPass_ = true;
    hasClick_ = !pending_.empty();
    if (hasClick_) {
        click_ = pending_.front();
        pending_.pop_front();
    }
}

void HeadlessGui::EndPass() {
    inPass_ = false;
    hasClick_ = false;  // a click nobody took is gone, as a real click on empty space
    FinishRecord();
    ++passes_;
}

bool HeadlessGui::TakeClick(Rect rect) {
    if (!hasClick_ || !rect.Contains(click_)) return false;
    hasClick_ = false;
    return true;
}

bool HeadlessGui::Button(Rect rect, std::string_view text) {
    bool clicked = TakeClick(rect);
    RecordButton(rect, text, clicked);
    return clicked;
}

void HeadlessGui::Label(Rect rect, std::string_view text, const GuiStyle& style) {
    RecordLabel(rect, text, style);
}

bool HeadlessGui::Toggle(Rect rect, bool& value, std::string_view text) {
    bool clicked = TakeClick(rect);
    // Flipped before the record is made, so the record holds the new value.
    if (clicked) value = !value;
    RecordToggle(rect, text, value);
    return clicked;
}

void HeadlessGui::FillRect(Rect rect, Color color) {
    RecordFill(rect, color);
}

void HeadlessGui::DrawRectBorder(Rect rect, float thickness, Color color) {
    RecordBorder(rect, thickness, color);
}

void HeadlessGui::DrawOverlay(const Overlay2D& overlay) {
    RecordOverlay(overlay);
}

void HeadlessGui::ClickAt(Vector2 point) {
    pending_.push_back(point);
}

bool HeadlessGui::Click(std::string_view text) {
    for (const GuiRecord& r : lastPass()) {
        if ((r.kind == GuiRecord::Kind::Button || r.kind == GuiRecord::Kind::Toggle) &&
            r.text == text) {
            // Only a point is queued, so the click goes to whichever control covers it when its
            // pass comes, even if the layout has changed since.
            ClickAt(r.rect.center());
            return true;
        }
    }
    return false;
}

const GuiRecord* HeadlessGui::Find(GuiRecord::Kind kind, std::string_view text) const {
    // The pointer leads into the last pass's records and is good only until the next EndPass
    // replaces them.
    for (const GuiRecord& r : lastPass())
        if (r.kind == kind && r.text == text) return &r;
    return nullptr;
}

std::vector<std::string> HeadlessGui::Texts(GuiRecord::Kind kind) const {
    std::vector<std::string> out;
    for (const GuiRecord& r : lastPass())
        if (r.kind == kind) out.push_back(r.text);
    return out;
}

}  // namespace korvel
