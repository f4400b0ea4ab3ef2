// Undo and redo in the designer: every kind of edit is one step that Control+Z takes back to
// the network exactly as it was before (node names, neighbour order, roads' control points,
// cells and their parameters) and Control+Y brings back, alone and in random sequences of
// edits, undos and redos.
#include <cmath>
#include <random>

#include "engine/gui/headless_gui.h"
#include "tests/designer/designer_fixture.h"
#include "tests/roadgraph/city/graph_fingerprint.h"

namespace korvel::testing {
namespace {

class DesignerHistory : public DesignerFixture {
  protected:
    std::string Now() const { return GraphFingerprint(*graph); }
    // The edit is one step: undone it gives the network before, redone the one after.
    void ExpectOneUndoableStep(const std::function<void()>& edit) {
        const std::string before = Now();
        const std::size_t steps = designer->history().undoCount();
        edit();
        const std::string after = Now();
        ASSERT_NE(after, before) << "the edit changed nothing";
        ASSERT_EQ(designer->history().undoCount(), steps + 1);
        ControlKey(Key::Z);
        EXPECT_EQ(FingerprintDifference(Now(), before), "");
        EXPECT_EQ(designer->history().redoCount(), 1u);
        ControlKey(Key::Y);
        EXPECT_EQ(FingerprintDifference(Now(), after), "");
        EXPECT_EQ(designer->history().redoCount(), 0u);
    }
};

TEST_F(DesignerHistory, NodeCreationIsOneStep) {
    ExpectOneUndoableStep([&] { Click(1, 300, 300); });
}

TEST_F(DesignerHistory, ConnectionIsOneStep) {
    Click(1, 200, 200);
    ExpectOneUndoableStep([&] { Click(1, 500, 200); });
}

TEST_F(DesignerHistory, ClosingABlockIsOneStepWithItsCell) {
    Click(1, 200, 200);
    Click(1, 500, 200);
    Click(1, 500, 500);
    Click(1, 200, 500);
    ExpectOneUndoableStep([&] { Click(1, 200, 200); });
    EXPECT_EQ(graph->cells.Count(), 1);
}

TEST_F(DesignerHistory, MoveIsOneStep) {
    Block();
    Click(0, 500, 500);  // V2 current
    ExpectOneUndoableStep([&] { Click(0, 560, 540); });
}

TEST_F(DesignerHistory, AnUndoKeepsTheCellsOfBlocksItDoesNotChange) {
    Block();
    Click(0, 200, 500);  // released
    Click(1, 800, 200);
    Click(1, 500, 200);
    Click(1, 800, 500);
    Click(1, 500, 500);
    ASSERT_EQ(graph->cells.Count(), 2);
    auto cellWith = [&](const char* name) -> GraphCell* {
        for (const Ref<GraphCell>& c : graph->cells)
            for (const Ref<TesmoNode>& n : c->cycleNodes)
                if (n && n->name == name) return c.get();
        return nullptr;
    };
    GraphCell* untouched = cellWith("V0");
    // V5 is the current node: moved
    ExpectOneUndoableStep([&] { Click(0, 840, 540); });
    EXPECT_EQ(cellWith("V0"), untouched);
}

TEST_F(DesignerHistory, NodeDestructionKeepsNamesAndNeighbourOrderOnUndo) {
    Block();
    Click(0, 200, 500);  // releases the current node
    Click(1, 800, 200);  // V4, then a road to V1: V1 has three neighbours
    Click(1, 500, 200);
    ASSERT_EQ(graph->FindNode("V1")->adjacentNodes.Count(), 3);
    const int nextNumber = graph->nodeCount;
    ExpectOneUndoableStep([&] { ControlClick(500, 200); });
    // After the undo the next node gets the name it would have had before the step.
    ControlKey(Key::Z);
    Click(0, 800, 200);
    Click(0, 800, 200);  // no current node
    Click(1, 850, 850);
    EXPECT_EQ(graph->masterGraph.back()->name, "V" + std::to_string(nextNumber));
}

TEST_F(DesignerHistory, RoadDestructionIsOneStep) {
    Block();
    designer->ChangeState(UserState::Road);
    ExpectOneUndoableStep([&] { ControlClick(350, 200); });
}

TEST_F(DesignerHistory, ControlPointDragIsOneStep) {
    Block();
    designer->ChangeState(UserState::Road);
    Click(0, 350, 200);
    ASSERT_TRUE(designer->curRoad);
    const Vector3 marker = designer->roadPoints[1]->placement().position();
    ExpectOneUndoableStep([&] {
        const Vector2 from = ScreenOf(marker), to = ScreenOf(marker + Vector3(0, 0, 40));
        Frame({Mouse(InputEvent::Type::MouseMove, -1, from)});
        Frame({Mouse(InputEvent::Type::MouseDown, 1, from)});
        Frame({Mouse(InputEvent::Type::MouseMove, -1, to)});
        Frame({Mouse(InputEvent::Type::MouseUp, 1, to)});
    });
}

TEST_F(DesignerHistory, BuildingTypeChangeAndRegenerationAreStepsOfTheirCell) {
    Block();
    Frames(30);
    designer->ChangeState(UserState::Cell);
    Click(0, 350, 350);
    ASSERT_TRUE(designer->curCell);
    ExpectOneUndoableStep([&] {
        designer->industrialToggle = true;
        Frame();
    });
    Click(0, 350, 350);  // the undo released the cell; pick it again
    if (!designer->curCell) Click(0, 350, 350);
    ASSERT_TRUE(designer->curCell);
    ExpectOneUndoableStep([&] {
        designer->seedValue = 99;
        Frame();
        const GuiRecord* regenerate =
            static_cast<HeadlessGui&>(*services.gui).Find(GuiRecord::Kind::Button, "Regenerate");
        ASSERT_NE(regenerate, nullptr);
        ClickScreen(0, GuiPoint(regenerate->rect.x + 5, regenerate->rect.y + 5));
    });
}

TEST_F(DesignerHistory, TheGridCityIsOneStep) {
    ExpectOneUndoableStep([&] {
        ClickScreen(0, GuiPoint(60, 255));
        // The step is recorded once the last cell has raised its buildings.
        for (int i = 0; i < 1000 && designer->history().undoCount() == 0; ++i) Frame();
        ASSERT_EQ(graph->masterGraph.Count(), 81);
    });
    EXPECT_GE(graph->cells.Count(), 1);
}

TEST_F(DesignerHistory, UndoWhileTheGridCityIsLaidStopsItAndGoesBackToBeforeIt) {
    Click(1, 900, 900);
    Click(0, 900, 900);  // released
    ControlClick(900, 900);
    ASSERT_TRUE(graph->masterGraph.empty());
    ASSERT_EQ(designer->history().undoCount(), 2u);
    const std::string before = Now();
    ClickScreen(0, GuiPoint(60, 255));
    Frames(20);
    ASSERT_TRUE(designer->showGridProgress);
    ControlKey(Key::Z);
    EXPECT_FALSE(designer->showGridProgress);
    EXPECT_EQ(FingerprintDifference(Now(), before), "");
    Frames(5);
    EXPECT_TRUE(graph->masterGraph.empty());
    EXPECT_EQ(designer->history().undoCount(), 2u);
}

TEST_F(DesignerHistory, FittingTheTerrainIsOneStepAndUndoPutsTheHillsBack) {
    std::vector<std::vector<float>> hills(65, std::vector<float>(65));
    for (int r = 0; r < 65; ++r)
        for (int c = 0; c < 65; ++c)
            hills[r][c] = 0.3f + 0.2f * std::sin(0.3f * c) * std::cos(0.2f * r);
    terrain->SetHeights(0, 0, hills);
    Frames(2);
    Block();
    auto heights = [&] {
        return std::vector<float>(terrain->heights.begin(), terrain->heights.end());
    };
    const std::vector<float> before = heights();
    const std::string network = Now();
    const std::size_t steps = designer->history().undoCount();
    Frame({Mouse(InputEvent::Type::MouseMove, -1, GuiPoint(60, 415))});
    ClickScreen(0, GuiPoint(60, 415));  // "Fit Terrain"
    Frame();
    const std::vector<float> fitted = heights();
    ASSERT_NE(fitted, before) << "fitting changed no height";
    EXPECT_EQ(designer->history().undoCount(), steps + 1);
    ControlKey(Key::Z);
    EXPECT_EQ(heights(), before);
    EXPECT_EQ(FingerprintDifference(Now(), network), "");
    ControlKey(Key::Y);
    EXPECT_EQ(heights(), fitted);
    EXPECT_EQ(FingerprintDifference(Now(), network), "");
}

TEST_F(DesignerHistory, RedoingAClearLeavesNoBlockBehind) {
    Block();
    ASSERT_EQ(graph->cycles.Count(), 1);
    Frame({Mouse(InputEvent::Type::MouseMove, -1, GuiPoint(60, 225))});
    ClickScreen(0, GuiPoint(60, 225));  // "Clear Graph"
    ASSERT_TRUE(graph->masterGraph.empty());
    ControlKey(Key::Z);
    EXPECT_EQ(graph->cycles.Count(), 1);
    // The cleared network is too small for blocks: the block before must not stay listed.
    ControlKey(Key::Y);
    EXPECT_TRUE(graph->masterGraph.empty());
    EXPECT_TRUE(graph->cycles.empty());
    EXPECT_TRUE(graph->cells.empty());
}

TEST_F(DesignerHistory, NothingToUndoChangesNothing) {
    const std::string before = Now();
    ControlKey(Key::Z);
    ControlKey(Key::Y);
    EXPECT_EQ(FingerprintDifference(Now(), before), "");
    EXPECT_EQ(designer->logHistory().back().text, "Nothing to redo");
}

// Random edits, undos and redos against a model of the history: every undo gives the network
// the model remembers before that step, every redo the one after it, and an edit that records
// no step leaves the network as it was.
TEST_F(DesignerHistory, RandomEditsUndosAndRedosFollowTheModel) {
    std::mt19937 random(11);
    std::vector<std::string> past, future;
    std::string now = Now();
    int undos = 0, redos = 0, edits = 0;
    for (int step = 0; step < 300; ++step) {
        const int action = std::uniform_int_distribution<int>(0, 9)(random);
        if (action == 8 || action == 9) {
            const bool undo = action == 8;
            ControlKey(undo ? Key::Z : Key::Y);
            std::vector<std::string>& from = undo ? past : future;
            std::vector<std::string>& to = undo ? future : past;
            if (!from.empty()) {
                ASSERT_EQ(FingerprintDifference(Now(), from.back()), "")
                    << "step " << step << (undo ? " undo" : " redo");
                to.push_back(now);
                now = from.back();
                from.pop_back();
                (undo ? undos : redos) += 1;
            }
            ASSERT_EQ(FingerprintDifference(Now(), now), "") << "step " << step;
            continue;
        }
        const std::size_t steps = designer->history().undoCount();
        RandomEdit(random, action);
        if (designer->history().undoCount() == steps + 1) {
            past.push_back(now);
            future.clear();
            now = Now();
            ++edits;
        }
        ASSERT_EQ(FingerprintDifference(Now(), now), "")
            << "step " << step << ": a change without a step";
    }
    EXPECT_GE(edits, 15);
    EXPECT_GE(undos, 8);
    EXPECT_GE(redos, 4);
}

}  // namespace
}  // namespace korvel::testing
