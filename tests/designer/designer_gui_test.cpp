// The designer's GUI column: the controls at their places, the help text instead of them,
// the quit dialogue, the red message tinting what follows it, the cell controls, the status
// line and the log panel.
#include "engine/gui/headless_gui.h"
#include "tests/designer/designer_fixture.h"

namespace korvel::testing {
namespace {

class DesignerGui : public DesignerFixture {
  protected:
    // The cast is unchecked: it relies on the fixture passing true to InstallRendering, so that
    // the installed GUI is the headless one.
    HeadlessGui& Gui() { return static_cast<HeadlessGui&>(*services.gui); }
    // Gives null when no such control was drawn, which the tests use to prove absence. They look a
    // control up again after each frame that may redraw the column.
    const GuiRecord* Find(GuiRecord::Kind kind, std::string_view text) {
        return Gui().Find(kind, text);
    }
    // Takes GUI coordinates, y downwards, and spends two frames: the press in the first, the
    // release in the second.
    void ClickGui(float x, float y) { ClickScreen(0, GuiPoint(x, y)); }
};

// The fixture's constructor has already run three frames, so the column is drawn before the body
// starts.
TEST_F(DesignerGui, TheColumnShowsItsControlsAtTheirPlaces) {
    struct Expected {
        GuiRecord::Kind kind;
        const char* text;
        Rect rect;
    };
    const Expected expected[] = {
        {GuiRecord::Kind::Label, "Camera Height", {10, 5, 100, 30}},
        {GuiRecord::Kind::Label, "Current State: Node", {10, 30, 130, 30}},
        {GuiRecord::Kind::Toggle, "Hide Nodes", {60, 120, 80, 30}},
        {GuiRecord::Kind::Toggle, "Hide Cells", {60, 180, 80, 30}},
        {GuiRecord::Kind::Button, "Node", {10, 120, 50, 30}},
        {GuiRecord::Kind::Button, "Road", {10, 150, 50, 30}},
        {GuiRecord::Kind::Button, "Cell", {10, 180, 50, 30}},
        {GuiRecord::Kind::Button, "Grid City", {10, 240, 170, 30}},
        {GuiRecord::Kind::Button, "Clear Graph", {10, 210, 100, 30}},
        {GuiRecord::Kind::Button, "Help", {10, 360, 60, 30}},
    };
    for (const Expected& e : expected) {
        const GuiRecord* r = Find(e.kind, e.text);
        // Stops the test at a missing control, since the next line reads through the pointer.
        ASSERT_NE(r, nullptr) << e.text;
        EXPECT_EQ(r->rect, e.rect) << e.text;
    }
    // Regenerate belongs to a selected cell and Quit? to the dialogue opened by Escape; neither
    // state holds at start.
    EXPECT_EQ(Find(GuiRecord::Kind::Button, "Regenerate"), nullptr);
    EXPECT_EQ(Find(GuiRecord::Kind::Button, "Quit?"), nullptr);
    const GuiRecord* status =
        Find(GuiRecord::Kind::Label, "Nodes: 0   Roads: 0   Blocks: 0   Lots: 0   Mode: Node");
    EXPECT_NE(status, nullptr);
}

TEST_F(DesignerGui, HelpReplacesTheControlsWithSevenLinesAndKeepsClicksOutOfTheWorld) {
    // The pointer is moved over the column in a frame of its own, so the designer knows it is
    // there before the press arrives.
    Frame({Mouse(InputEvent::Type::MouseMove, -1, GuiPoint(40, 375))});
    // (40, 375) is the centre of the Help button at {10, 360, 60, 30}: 10 + 60 / 2 and 360 + 30 /
    // 2.
    ClickGui(40, 375);
    ASSERT_TRUE(designer->help);
    std::vector<std::string> labels = Gui().Texts(GuiRecord::Kind::Label);
    // The exact count also shows that no other label, such as the status line, is drawn with the
    // help text. It must hold before labels[6] is read.
    ASSERT_EQ(labels.size(), 7u);
    EXPECT_EQ(labels[0],
              "   Use Left Mouse Button for Selection/Deselection/Move Node if Node Selected.");
    EXPECT_EQ(labels[6], "   Use R to Reset Car");
    EXPECT_EQ(Find(GuiRecord::Kind::Button, "Node"), nullptr);
    EXPECT_TRUE(designer->activeGUI);
    Click(1, 600, 500);  // the mouse left the column, but activeGUI keeps its value
    EXPECT_TRUE(graph->masterGraph.empty());
    // The same point closes the help again, so the Help button has to stay in place while the
    // other controls are hidden.
    ClickGui(40, 375);
    EXPECT_FALSE(designer->help);
    EXPECT_NE(Find(GuiRecord::Kind::Button, "Node"), nullptr);
}

TEST_F(DesignerGui, TheQuitDialogueOpensWithEscapeAndPlayClosesIt) {
    PressKey(Key::Escape);
    const GuiRecord* quit = Find(GuiRecord::Kind::Button, "Quit?");
    const GuiRecord* play = Find(GuiRecord::Kind::Button, "Play?");
    ASSERT_NE(quit, nullptr);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(quit->rect, Rect(615, 360, 50, 50));
    EXPECT_EQ(play->rect, Rect(615, 310, 50, 50));
    // World input still works with the dialogue open.
    Click(1, 600, 500);
    EXPECT_EQ(graph->masterGraph.Count(), 1);
    // The centre of Play?: 615 + 50 / 2 = 640 and 310 + 50 / 2 = 335.
    ClickGui(640, 335);
    EXPECT_FALSE(designer->quitMenu);
}

// Needs a closed block first, because the cell controls are drawn only while a cell is selected.
TEST_F(DesignerGui, AMessageShowsInRedForItsTimeAndTintsTheCellControls) {
    Click(1, 200, 200);
    Click(1, 500, 200);
    Click(1, 500, 500);
    Click(1, 200, 500);
    Click(1, 200, 200);
    designer->ChangeState(UserState::Cell);
    Click(0, 350, 350);
    ASSERT_TRUE(designer->curCell);
    designer->ShowLogs("Saved");
    // ShowLogs only sets the message; a frame has to draw the GUI before there is a record to
    // find.
    Frame();
    const GuiRecord* message = Find(GuiRecord::Kind::Label, "Saved");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->rect, Rect(10, 30, designer->x, designer->y));
    EXPECT_EQ(message->color, (Color{1, 0, 0, 1}));
    const GuiRecord* regenerate = Find(GuiRecord::Kind::Button, "Regenerate");
    ASSERT_NE(regenerate, nullptr);
    EXPECT_EQ(regenerate->rect, Rect(10, 240, 100, 30));
    // Green 0 shows that the red set for the message is still in force when this later label is
    // drawn.
    EXPECT_EQ(Find(GuiRecord::Kind::Label, "BuildingType: Downtown")->color.g, 0);  // tinted red
    EXPECT_NE(Find(GuiRecord::Kind::Toggle, "Residential"), nullptr);
    // Regenerate now stands at (10, 240), the place Grid City has without a selected cell, so the
    // two must not appear together.
    EXPECT_EQ(Find(GuiRecord::Kind::Button, "Grid City"), nullptr);
    // 125 frames of 1/60 s are about 2.08 s, just past the two seconds the message is expected to
    // last.
    Frames(2 * 60 + 5);
    EXPECT_FALSE(designer->counting);
    // The red label is gone; the log panel keeps the line, in its own colour.
    const GuiRecord* kept = Find(GuiRecord::Kind::Label, "Saved");
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept->color, (Color{1, 0, 0, 1}));
    EXPECT_NE(kept->rect, Rect(10, 30, designer->x, designer->y));
}

TEST_F(DesignerGui, ClearGraphDropsTheSelectedRoadWithItsMarkers) {
    Click(1, 200, 200);
    Click(1, 500, 200);
    designer->ChangeState(UserState::Road);
    // x = 350 is halfway between the nodes at 200 and 500, so the click lands on the road and
    // clear of both nodes.
    Click(0, 350, 200);
    ASSERT_TRUE(designer->curRoad);
    ASSERT_FALSE(designer->roadPoints.empty());
    // (60, 225) lies inside Clear Graph, which covers x 10 to 110 and y 210 to 240.
    ClickGui(60, 225);
    EXPECT_FALSE(designer->curRoad);
    EXPECT_TRUE(designer->roadPoints.empty());
    EXPECT_TRUE(designer->roadLines.empty());
    EXPECT_TRUE(graph->masterGraph.empty());
    // The counter goes back to zero along with the nodes, so naming starts again from V0.
    EXPECT_EQ(graph->nodeCount, 0);
}

}  // namespace
}  // namespace korvel::testing
