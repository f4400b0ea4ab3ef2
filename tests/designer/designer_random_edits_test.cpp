// Random mouse and key input on the designer, seeded: whatever the order of clicks, drags,
// mode changes and GUI buttons, the selections stay consistent with the graph and every edge
// keeps its road object.
#include <algorithm>
#include <random>

#include "tests/designer/designer_fixture.h"

namespace korvel::testing {
namespace {

using DesignerRandomEdits = DesignerFixture;

TEST_F(DesignerRandomEdits, KeepTheSelectionsAndTheGraphConsistent) {
    std::mt19937 random(7);
    int mostNodes = 0, mostCells = 0;
    for (int step = 0; step < 300; ++step) {
        // Of 12: right clicks on the ground 3, on a node 2, left clicks 2, and 1 each for a
        // Control click, a mode change, a drag, the Clear Graph button (one time in ten) and
        // a terrain fit.
        constexpr int kEdit[] = {0, 0, 0, 3, 3, 5, 6, 7, -1, -2, 2, 2};
        const int kind = kEdit[std::uniform_int_distribution<int>(0, 11)(random)];
        if (kind == -1) {
            if (std::uniform_int_distribution<int>(0, 9)(random) == 0)
                ClickScreen(0, GuiPoint(60, 225));
        } else if (kind == -2) {
            designer->updateTerrain = true;
            Frame();
        } else {
            RandomEdit(random, kind);
        }
        ASSERT_EQ(designer->curRoad ? designer->curRoad->cpPoints.Count() : 0,
                  designer->roadPoints.Count())
            << "step " << step;
        if (!designer->curRoad) {
            ASSERT_TRUE(designer->roadLines.empty());
            ASSERT_EQ(designer->count, 0);
        }
        if (designer->curData) {
            ASSERT_EQ(graph->FindNode(designer->curData->name), designer->curData.get());
        }
        ASSERT_EQ(graph->roads.Count(), graph->graphEdges.Count()) << "step " << step;
        for (const TesmoEdge& e : graph->graphEdges) ASSERT_NE(graph->FindRoad(e.name), nullptr);
        mostNodes = std::max(mostNodes, graph->masterGraph.Count());
        mostCells = std::max(mostCells, graph->cells.Count());
    }
    // The run did build a network with blocks, so the checks above saw real edits.
    EXPECT_GE(mostNodes, 8);
    EXPECT_GE(mostCells, 1);
}

}  // namespace
}  // namespace korvel::testing
