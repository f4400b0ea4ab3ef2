/*
 * Drives a GUI without a window and checks what its controls return and what it records. A click
 * is queued with ClickAt or Click, and a later BeginPass makes it available to the controls drawn
 * before the matching EndPass. Controls answer a click straight away through their return value,
 * while Find, Texts, ControlAt and lastPass look at the records of a finished pass. The order
 * therefore matters: click, begin, draw, end, then inspect.
 */
#include "engine/gui/headless_gui.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

using Kind = GuiRecord::Kind;

TEST(HeadlessGui, ButtonReportsAClickInItsRectangleInThatPassOnly) {
    HeadlessGui gui;
    // Rect is x, y, width, height, so this one covers x from 10 up to but not including 60, and y
    // from 120 up to but not including 150.
    const Rect node{10, 120, 50, 30};
    struct Case {
        Vector2 point;
        bool clicked;
    } cases[] = {
        {{35, 135}, true},  {{10, 120}, true},   // inside, top left corner included
        {{60, 135}, false}, {{35, 150}, false},  // far edges excluded
        {{9, 135}, false},  {{400, 400}, false},
    };
    for (const Case& c : cases) {
        // All cases share one gui, so a click that missed must be used up by its pass as well, or
        // it would linger into the next.
        gui.ClickAt(c.point);
        gui.BeginPass();
        EXPECT_EQ(gui.Button(node, "Node"), c.clicked) << c.point.x << "," << c.point.y;
        gui.EndPass();
        gui.BeginPass();  // the click is gone in the next pass
        EXPECT_FALSE(gui.Button(node, "Node"));
        gui.EndPass();
    }
}

// The window asks this before it turns a click into a widget tap: a point on a control of the
// last pass is the GUI's, a point beside it, or on a mere label, is the game's.
TEST(HeadlessGui, ControlsOfTheLastPassClaimTheirPoints) {
    HeadlessGui gui;
    gui.BeginPass();
    gui.Button({100, 100, 200, 50}, "Resume");
    // The toggle binds to a variable, so it needs a bool that outlives the call.
    bool on = false;
    gui.Toggle({100, 200, 30, 30}, on, "Fullscreen");
    gui.Label({400, 100, 200, 50}, "Paused");
    gui.EndPass();
    // The button spans x 100 to 300 and y 100 to 150, and the toggle below it x 100 to 130 and y
    // 200 to 230. One point is taken inside each.
    EXPECT_TRUE(gui.ControlAt({150, 120}));
    EXPECT_TRUE(gui.ControlAt({110, 210}));
    EXPECT_FALSE(gui.ControlAt({450, 120}));  // a label takes no clicks
    EXPECT_FALSE(gui.ControlAt({50, 50}));
    gui.BeginPass();  // the panel is closed: nothing drawn in this pass
    gui.EndPass();
    // ControlAt is asked after two empty passes, so this test leaves open what it answers after
    // just one.
    gui.BeginPass();
    gui.EndPass();
    EXPECT_FALSE(gui.ControlAt({150, 120}));
}

// The point (20, 250) lies in both rectangles, which share their left, top and bottom edges. The
// first button to ask takes the click and the second finds none left, so draw order decides, not
// size.
TEST(HeadlessGui, OverlappingControlsGiveTheClickToTheFirstDrawn) {
    HeadlessGui gui;
    gui.ClickAt({20, 250});
    gui.BeginPass();
    bool grid = gui.Button({10, 240, 170, 30}, "Grid City");
    bool regenerate = gui.Button({10, 240, 100, 30}, "Regenerate");
    gui.EndPass();
    EXPECT_TRUE(grid);
    EXPECT_FALSE(regenerate);
    // A button's record keeps in value whether it was clicked in that pass, the same answer the
    // call returned.
    EXPECT_TRUE(gui.Find(Kind::Button, "Grid City")->value);
    EXPECT_FALSE(gui.Find(Kind::Button, "Regenerate")->value);
}

// One click is handed out per pass. The five passes see nothing, Road, Node, Road and nothing,
// which gives one Node and two Road clicks.
TEST(HeadlessGui, ClicksByTextAndQueuedClicksGoToConsecutivePasses) {
    HeadlessGui gui;
    // The counters add up over the passes, so the expectations below are running totals.
    auto pass = [&](int& node, int& road) {
        gui.BeginPass();
        if (gui.Button({10, 120, 50, 30}, "Node")) ++node;
        if (gui.Button({10, 150, 50, 30}, "Road")) ++road;
        gui.EndPass();
    };
    int node = 0, road = 0;
    // Click looks the text up among the controls already drawn. When it finds none it returns
    // false and queues nothing, otherwise the first pass would count a Road click and the total
    // after the second would be 2.
    EXPECT_FALSE(gui.Click("Road"));  // nothing drawn yet
    pass(node, road);
    EXPECT_TRUE(gui.Click("Road"));
    EXPECT_FALSE(gui.Click("Cell"));
    pass(node, road);
    EXPECT_EQ(road, 1);
    gui.ClickAt({20, 130});
    // Both clicks are queued before the same pass, yet this second one has to wait for the pass
    // after it: road stays 1 first and becomes 2 then.
    gui.ClickAt({20, 160});
    pass(node, road);
    EXPECT_EQ(node, 1);
    EXPECT_EQ(road, 1);
    pass(node, road);
    EXPECT_EQ(road, 2);
    pass(node, road);
    EXPECT_EQ(node + road, 3);
    EXPECT_EQ(gui.passCount(), 5);
}

// Toggle returns whether it was clicked, not its new state: the second round returns true while
// hideNodes goes back to false. The state is read from the bound variable or from the record's
// value.
TEST(HeadlessGui, ToggleFlipsItsBoundValueOnAClick) {
    HeadlessGui gui;
    bool hideNodes = false;
    for (bool expected : {true, false}) {
        gui.ClickAt({70, 130});
        gui.BeginPass();
        EXPECT_TRUE(gui.Toggle({60, 120, 80, 30}, hideNodes, "Hide Nodes"));
        gui.EndPass();
        EXPECT_EQ(hideNodes, expected);
        EXPECT_EQ(gui.Find(Kind::Toggle, "Hide Nodes")->value, expected);
    }
    // Without a click the toggle returns false and leaves the variable as it was.
    gui.BeginPass();
    EXPECT_FALSE(gui.Toggle({60, 120, 80, 30}, hideNodes, "Hide Nodes"));
    gui.EndPass();
    EXPECT_FALSE(hideNodes);
}

// The tint multiplies each colour channel by channel. With red (1, 0, 0, 1), the style colour
// (0.5, 1, 1, 1) becomes (0.5, 0, 0, 1), and the fill keeps its red 0.8 and alpha 0.25.
TEST(HeadlessGui, TintColoursWhatFollowsUntilTheNextPass) {
    HeadlessGui gui;
    gui.BeginPass();
    gui.Label({10, 5, 100, 30}, "Camera Height");
    gui.SetTint({1, 0, 0, 1});
    GuiStyle style;
    style.color = {0.5f, 1, 1, 1};
    style.fontSize = 20;
    gui.Label({10, 30, 100, 30}, "message", style);
    gui.Button({10, 240, 100, 30}, "Regenerate");
    gui.FillRect({0, 0, 142, 720}, {0.8f, 0.8f, 0.95f, 0.25f});
    gui.DrawRectBorder({0, 0, 142, 720}, 2, {0.8f, 0.8f, 0.95f, 1});
    gui.EndPass();
    EXPECT_EQ(gui.Find(Kind::Label, "Camera Height")->color, Color::White());
    const GuiRecord* message = gui.Find(Kind::Label, "message");
    EXPECT_EQ(message->color, Color(0.5f, 0, 0, 1));
    EXPECT_EQ(message->style.fontSize, 20);
    EXPECT_EQ(gui.Find(Kind::Button, "Regenerate")->color, Color::Red());
    // Rectangles have no text to search for, so they are found by position in draw order: three
    // texts take 0 to 2, the fill is 3 and the border 4.
    EXPECT_EQ(gui.lastPass()[3].color, Color(0.8f, 0, 0, 0.25f));
    EXPECT_EQ(gui.lastPass()[4].thickness, 2);
    gui.BeginPass();
    gui.Label({10, 5, 100, 30}, "again");
    gui.EndPass();
    EXPECT_EQ(gui.Find(Kind::Label, "again")->color, Color::White());
}

TEST(HeadlessGui, FlowingLabelsStackFromTheTopLeft) {
    // With a margin of 4 on both sides, a 400-pixel screen leaves lines of 392 pixels.
    HeadlessGui gui({400, 300});
    const std::string longLine(100, 'x');  // 700 pixels of text wraps on a 392-pixel line
    gui.BeginPass();
    gui.FlowLabel("   Use W,A,S,D to Pan Camera.");
    gui.FlowLabel(longLine);
    gui.FlowLabel("   Use R to Reset Car");
    gui.EndPass();
    const auto& pass = gui.lastPass();
    ASSERT_EQ(pass.size(), 3u);
    EXPECT_EQ(pass[0].rect, Rect(4, 4, 392, 13));
    // Each label starts 4 pixels below the end of the one before. The long text fits 56 characters
    // of 7 pixels on a line, so 100 characters take two lines of 13, and the tops are 4, 21 and
    // 51.
    EXPECT_EQ(pass[1].rect.y, 4 + 13 + 4);
    EXPECT_EQ(pass[1].rect.height, 2 * 13);
    EXPECT_EQ(pass[2].rect.y, 21 + 26 + 4);
    EXPECT_EQ(pass[2].text, "   Use R to Reset Car");
    gui.BeginPass();  // a new pass starts at the top again
    gui.FlowLabel("first");
    gui.EndPass();
    EXPECT_EQ(gui.lastPass()[0].rect.y, 4);
}

// A character is 7 by 13 pixels in the plain style and scales with the font size, so size 26
// doubles both. A wrap width of 0 means no wrapping, and an empty text still has the height of one
// line.
TEST(HeadlessGui, MeasuresTextAsTheMonospacedBuiltInFont) {
    HeadlessGui gui;
    GuiStyle big;
    big.fontSize = 26;
    struct Case {
        const char* text;
        const GuiStyle* style;
        float wrap;
        Vector2 size;
    } cases[] = {
        {"Help", nullptr, 0, {28, 13}},
        {"   Use", nullptr, 0, {42, 13}},
        {"Help", &big, 0, {56, 26}},
        {"one two three", nullptr, 35, {35, 39}},  // five characters per line
        {"a\nbc", nullptr, 0, {14, 26}},
        {"abcdefghij", nullptr, 35, {35, 26}},  // a long word is cut
        {"", nullptr, 0, {0, 13}},
    };
    for (const Case& c : cases) {
        GuiStyle plain;
        EXPECT_EQ(gui.TextSize(c.text, c.style ? *c.style : plain, c.wrap), c.size) << c.text;
    }
}

TEST(HeadlessGui, RecordsTheOverlayInOrder) {
    HeadlessGui gui;
    Texture needle;
    needle.name = "needle";
    Overlay2D overlay;
    overlay.AddSprite({10, 10, 64, 64}, &needle);
    overlay.AddText({10, 80, 100, 20}, "120 km/h");
    gui.BeginPass();
    gui.DrawOverlay(overlay);
    gui.EndPass();
    // A sprite's record carries the texture's name as its text, which is why the texture is named
    // above.
    EXPECT_EQ(gui.Texts(Kind::OverlaySprite), (std::vector<std::string>{"needle"}));
    EXPECT_EQ(gui.Texts(Kind::OverlayText), (std::vector<std::string>{"120 km/h"}));
}

}  // namespace
}  // namespace korvel
