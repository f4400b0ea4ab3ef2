// The column's drive controls: the mode button cycles the driving scenes, "Drive" and F5 drive
// the design, and an empty design is refused with a message, the designer staying as it is.
#include <gtest/gtest.h>

#include "engine/gui/headless_gui.h"
#include "tests/designer/designer_fixture.h"

using namespace korvel;
using namespace korvel::testing;

namespace {

class DriveButtons : public DesignerFixture {
  protected:
    HeadlessGui& Gui() { return static_cast<HeadlessGui&>(*services.gui); }
    const GuiRecord* Button(const std::string& text) {
        return Gui().Find(GuiRecord::Kind::Button, text);
    }
};

TEST_F(DriveButtons, TheModeButtonCyclesTheDrivingScenesBelowTheSaveAndLoadPlace) {
    for (const char* label :
         {"Mode: Checkpoints", "Mode: Collect", "Mode: Fuel", "Mode: Checkpoints"}) {
        const GuiRecord* mode = Button(label);
        ASSERT_NE(mode, nullptr) << label;
        EXPECT_EQ(mode->rect, Rect(10, 520, 130, 30));
        ClickScreen(0, GuiPoint(75, 535));
    }
    ASSERT_NE(Button("Drive"), nullptr);
    EXPECT_EQ(Button("Drive")->rect, Rect(10, 555, 60, 30));
    ASSERT_NE(Button("Export"), nullptr);
    EXPECT_EQ(Button("Export")->rect, Rect(75, 555, 65, 30));
}

TEST_F(DriveButtons, DriveAndF5RefuseADesignWithoutABlock) {
    PressKey(Key::F5);
    EXPECT_EQ(designer->logs, "Nothing to drive yet: lay some roads first");
    // Roads that close no block give the traffic no circuit and the game no start.
    Click(1, 200, 200);
    Click(1, 500, 200);
    Click(1, 500, 500);
    ASSERT_EQ(graph->roads.Count(), 2);
    PressKey(Key::F5);
    const std::string noBlock = "No block to drive round: close some roads into a block first";
    EXPECT_EQ(designer->logs, noBlock);
    designer->logs.clear();
    ClickScreen(0, GuiPoint(40, 570));
    EXPECT_EQ(designer->logs, noBlock);
}

}  // namespace
