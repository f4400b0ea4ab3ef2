/*
 * Draws the achievements or leaderboard panel over the game and turns pointer and button input
 * into a scroll position. EveryFrame ticks the client, which completes due sign-ins, and copies
 * its state into read-out fields. GuiPass lays out the panel, handles Close, runs Scroll and then
 * calls the drawing method of the open screen. They share firstRow, the index of the top list row,
 * which Scroll brings into range before the rows and the position read-out use it. The layout is
 * worked out afresh on each pass, so it follows a change of screen size.
 */
#include "packages/games_services/games_services_screen.h"

#include <algorithm>
#include <string>

#include "engine/core/time.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_palette.h"
#include "engine/input/input.h"
#include "packages/games_services/local_games_services.h"

namespace korvel {

namespace {

// The game's palette, with the list's own row shades.
using Palette::kDim, Palette::kMuted, Palette::TextLine;
constexpr Color kPanel = Palette::kModal;
constexpr Color kAccent = Palette::kBlue;
constexpr Color kOwnBorder = Palette::kGold;
constexpr Color kRowEven{1, 1, 1, 0.05f};
constexpr Color kOwnRow{1.0f, 0.72f, 0.2f, 0.3f};
constexpr Color kUnlocked{0.45f, 0.9f, 0.45f, 1};

// The list rows on screen: indices [first, end) of `rows`, the first scrolled to `firstRow`.
struct ShownRows {
    int first = 0, end = 0;
};
// With 20 rows, 8 of them visible, and firstRow 15, the first is clamped to 12 and the range is
// [12, 20). With 3 rows the inner max gives 0 instead of -5, which keeps the bounds of std::clamp
// in order, and the range is [0, 3).
ShownRows Shown(int firstRow, int rows, const GamesServicesScreen::Layout& l) {
    const int first = std::clamp(firstRow, 0, std::max(0, rows - l.visibleRows));
    return {first, std::min(rows, first + l.visibleRows)};
}

// Row `i` of the list when `first` is the top one; `gap` pixels stay free below it.
Rect RowRect(const GamesServicesScreen::Layout& l, int i, int first, float gap) {
    // The offset counts from the top row shown: row 14 with first 12 and 44 pixel rows stands 88
    // pixels below the top of the list, and a gap of 4 leaves it 40 high.
    return {l.list.x, l.list.y + static_cast<float>(i - first) * l.rowHeight, l.list.width,
            l.rowHeight - gap};
}

}  // namespace

GamesServicesScreen::Layout GamesServicesScreen::LayoutFor(float w, float h, bool achievements) {
    Layout l;
    // The limits win over the 20 pixel side margins: a screen 800 wide gets a panel of 680, not
    // 760, and one 300 wide gets 280, not 260.
    const float pw = std::clamp(w - 40, 280.0f, 680.0f);
    const float ph = std::max(h - 60, 220.0f);
    l.panel = {(w - pw) / 2, (h - ph) / 2, pw, ph};
    l.title = {l.panel.x + 24, l.panel.y + 16, pw - 180, 40};
    l.close = {l.panel.x + pw - 124, l.panel.y + 18, 100, 36};
    const float scrollW = 56;
    const float top = l.panel.y + (achievements ? 108 : 124);  // the board has column heads
    const float bottom = l.panel.y + ph - 20;
    l.rowHeight = achievements ? 60 : 44;
    // Across the panel this leaves 20 pixels, the list, 8 pixels, the button column and 20 pixels
    // again.
    l.list = {l.panel.x + 20, top, pw - 40 - scrollW - 8, bottom - top};
    l.up = {l.list.x + l.list.width + 8, top, scrollW, 48};
    l.down = {l.list.x + l.list.width + 8, bottom - 48, scrollW, 48};
    // Only whole rows count. On a screen 600 high the panel is 540: the leaderboard's list is 396
    // high and holds 9 rows of 44, the achievements' list is 412 high and holds 6 rows of 60.
    l.visibleRows = std::max(1, static_cast<int>(l.list.height / l.rowHeight));
    return l;
}

void GamesServicesScreen::EveryFrame() {
    if (!client) return;
    // Ticks before the read-outs are taken, so a sign-in completed in this frame, or a screen its
    // callback opens, already shows in them.
    client->Tick(Time::frameCount());
    shown = client->openScreen();
    signedIn = client->localUserAuthenticated();
}

void GamesServicesScreen::Scroll(const Layout& l, int rows) {
    // The largest top row that still fills the last page; 0 when the whole list fits.
    const int most = std::max(0, rows - l.visibleRows);
    Gui& gui = CurrentGui();
    // Dragging the list: moving the pointer up shows later rows.
    const float y = gui.ScreenSize().y - Input::mousePosition().y;
    const float x = Input::mousePosition().x;
    // A drag must begin inside the list, but goes on when the pointer leaves it with the button
    // held.
    if (Input::GetMouseButtonDown(0) && l.list.Contains({x, y})) {
        dragging_ = true;
        dragStartY_ = y;
        dragStartRow_ = firstRow;
    }
    // Measured from where the drag began, not added up frame by frame, so rounding losses do not
    // build up. Moving up 100 pixels with 44 pixel rows scrolls 2 rows.
    if (dragging_ && Input::GetMouseButton(0))
        firstRow = dragStartRow_ + static_cast<int>((dragStartY_ - y) / l.rowHeight);
    if (!Input::GetMouseButton(0)) dragging_ = false;
    // A page keeps one row of the last page in view.
    const int page = std::max(1, l.visibleRows - 1);
    // A drag can run past either end, and the list may have become shorter, so the row is put in
    // range before it decides which buttons to offer.
    firstRow = std::clamp(firstRow, 0, most);
    // Each button exists only while there are rows in its direction. A page can overshoot: with 8
    // visible rows it is 7, so Up from row 3 gives -4, which the clamp below turns into 0.
    if (firstRow > 0 && gui.Button(l.up, "Up")) firstRow -= page;
    if (firstRow < most && gui.Button(l.down, "Down")) firstRow += page;
    firstRow = std::clamp(firstRow, 0, most);
}

void GamesServicesScreen::GuiPass() {
    // Asks the client rather than reading `shown`, which is only as fresh as the last EveryFrame.
    // The reset makes the next screen opened after a close start at its top row, with no drag left
    // over.
    if (!client || client->openScreen() == ServicesScreen::None) {
        firstRow = 0;
        dragging_ = false;
        return;
    }
    Gui* gui = CurrentGuiOrNull();
    if (!gui) return;
    const bool achievements = client->openScreen() == ServicesScreen::Achievements;
    const Vector2 size = gui->ScreenSize();
    const Layout l = LayoutFor(size.x, size.y, achievements);

    gui->FillRect({0, 0, size.x, size.y}, kDim);
    gui->FillRect(l.panel, kPanel);
    gui->DrawRectBorder(l.panel, 2, kAccent);
    gui->FillRect({l.panel.x, l.panel.y, l.panel.width, 4}, kAccent);
    gui->Label(l.title, achievements ? "ACHIEVEMENTS" : "LEADERBOARD",
               TextLine(30, Color::White()));
    // The client has no open screen after this, so the pass ends here. `shown` is set by hand to
    // keep the read-out right until the next EveryFrame.
    if (gui->Button(l.close, "Close")) {
        client->CloseScreen();
        shown = ServicesScreen::None;
        return;
    }
    // Scroll needs the row count before anything is drawn; the drawing method sets it again from
    // the list it actually draws.
    int rows = achievements ? static_cast<int>(client->settings.achievements.size())
                            : static_cast<int>(client->Leaderboard().size());
    // Runs before the drawing so that this pass already shows the new position.
    Scroll(l, rows);
    if (achievements)
        DrawAchievements(l, rows);
    else
        DrawLeaderboard(l, rows);
    // The position stands between the two buttons, and only when the list does not fit. With
    // firstRow 12, 8 visible rows and 20 in all it reads "13-20" and "of 20".
    if (rows > l.visibleRows) {
        const float middle = l.list.y + l.list.height / 2;
        gui->Label({l.up.x, middle - 22, l.up.width, 20},
                   std::to_string(firstRow + 1) + "-" +
                       std::to_string(std::min(rows, firstRow + l.visibleRows)),
                   TextLine(15, kMuted, TextAlign::MiddleCenter));
        gui->Label({l.up.x, middle + 2, l.up.width, 20}, "of " + std::to_string(rows),
                   TextLine(15, kMuted, TextAlign::MiddleCenter));
    }
}

void GamesServicesScreen::DrawLeaderboard(const Layout& l, int& rows) {
    Gui& gui = CurrentGui();
    // Leaderboard() ranks the board anew and returns it by value; the entry references in the loop
    // point into this local.
    const std::vector<LeaderboardEntry> board = client->Leaderboard();
    rows = static_cast<int>(board.size());
    const float rankW = 80, scoreW = 160;
    // Uses the space that LayoutFor leaves above the board's list: the heads begin 90 pixels below
    // the panel's top, and the board's name above them ends at 76.
    const Rect head{l.list.x, l.list.y - 34, l.list.width, 28};
    gui.Label({l.title.x, l.title.y + 40, l.title.width, 20}, client->defaultLeaderboard(),
              TextLine(15, kMuted));
    gui.Label({head.x + 12, head.y, rankW, head.height}, "RANK", TextLine(16, kMuted));
    gui.Label({head.x + rankW, head.y, head.width - rankW - scoreW, head.height}, "PLAYER",
              TextLine(16, kMuted));
    gui.Label({head.x + head.width - scoreW - 12, head.y, scoreW, head.height}, "SCORE",
              TextLine(16, kMuted, TextAlign::MiddleRight));
    if (board.empty()) {
        gui.Label(l.list, "No scores yet", TextLine(22, kMuted, TextAlign::MiddleCenter));
        return;
    }
    const ShownRows shown = Shown(firstRow, rows, l);
    for (int i = shown.first; i < shown.end; ++i) {
        const LeaderboardEntry& e = board[static_cast<std::size_t>(i)];
        const Rect r = RowRect(l, i, shown.first, 4);
        // Scores are stored under settings.playerName, so comparing names finds the local player's
        // row.
        const bool own = e.player == client->settings.playerName;
        if (own) {
            gui.FillRect(r, kOwnRow);
            gui.DrawRectBorder(r, 2, kOwnBorder);
        } else if (i % 2 == 0) {
            // The stripe follows the list index, not the place on screen, so a row keeps its shade
            // while the list scrolls.
            gui.FillRect(r, kRowEven);
        }
        const Color c = own ? kOwnBorder : Color::White();
        gui.Label({r.x + 12, r.y, rankW, r.height}, std::to_string(e.rank), TextLine(22, c));
        gui.Label({r.x + rankW, r.y, r.width - rankW - scoreW, r.height},
                  own ? e.player + " (you)" : e.player, TextLine(22, c));
        gui.Label({r.x + r.width - scoreW - 12, r.y, scoreW, r.height}, std::to_string(e.score),
                  TextLine(22, c, TextAlign::MiddleRight));
    }
}

void GamesServicesScreen::DrawAchievements(const Layout& l, int& rows) {
    Gui& gui = CurrentGui();
    const auto& all = client->settings.achievements;
    rows = static_cast<int>(all.size());
    int unlocked = 0;
    // Counts over the whole catalogue, not just the rows in view. Stored ids that the catalogue
    // lacks are left out, so the count cannot exceed `rows`.
    for (const AchievementInfo& a : all) unlocked += client->IsUnlocked(a.id) ? 1 : 0;
    gui.Label({l.title.x, l.title.y + 40, l.title.width, 20},
              std::to_string(unlocked) + " of " + std::to_string(rows) + " unlocked",
              TextLine(15, kMuted));
    if (all.empty()) {
        gui.Label(l.list, "No achievements", TextLine(22, kMuted, TextAlign::MiddleCenter));
        return;
    }
    const ShownRows shown = Shown(firstRow, rows, l);
    for (int i = shown.first; i < shown.end; ++i) {
        const AchievementInfo& a = all[static_cast<std::size_t>(i)];
        const bool done = client->IsUnlocked(a.id);
        const Rect r = RowRect(l, i, shown.first, 6);
        gui.FillRect(r, done ? Color{0.45f, 0.9f, 0.45f, 0.12f} : kRowEven);
        const Rect icon{r.x + 10, r.y + (r.height - 32) / 2, 32, 32};
        if (done)
            gui.FillRect(icon, kUnlocked);
        else
            gui.DrawRectBorder(icon, 2, kMuted);
        // The text starts 56 pixels into the row (10 + 32 + 14), and its width is what remains
        // after that and the status column.
        const float textX = icon.x + icon.width + 14;
        const float statusW = 130;
        gui.Label({textX, r.y + 4, r.width - (textX - r.x) - statusW, 26}, a.title,
                  TextLine(22, done ? Color::White() : kMuted));
        gui.Label({textX, r.y + 30, r.width - (textX - r.x) - statusW, 20}, a.description,
                  TextLine(15, kMuted));
        gui.Label({r.x + r.width - statusW - 10, r.y, statusW, r.height},
                  done ? "UNLOCKED" : "LOCKED",
                  TextLine(18, done ? kUnlocked : kMuted, TextAlign::MiddleRight));
    }
}

void GamesServicesScreen::Describe(Fields<GamesServicesScreen>& f) {
    // The drag state and the client pointer are not described; the pointer is set by the client's
    // frame hook.
    f.Field("firstRow", &GamesServicesScreen::firstRow).Field("shown", &GamesServicesScreen::shown);
    f.Field("signedIn", &GamesServicesScreen::signedIn);
}

}  // namespace korvel
