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
    auto coordinate = [&] { return std::uniform_real_distribution<float>(50, 950)(random); };
    const UserState modes[] = {UserState::Node, UserState::Road, UserState::Cell};
    int mostNodes = 0, mostCells = 0;
    for (int step = 0; step < 300; ++step) {
        switch (std::uniform_int_distribution<int>(0, 11)(random)) {
            case 0:
            case 1:
            case 2:
                Click(1, coordinate(), coordinate());
                break;
            case 10:
            case 11:  // a right click on an existing node: closes loops
                if (!graph->masterGraph.empty()) {
                    const int i = std::uniform_int_distribution<int>(
                        0, graph->masterGraph.Count() - 1)(random);
                    const Vector3 p = graph->masterGraph[i]->position;
                    Click(1, p.x + 1, p.z);
                }
                break;
            case 3:
            case 4:
                Click(0, coordinate(), coordinate());
                break;
            case 5:
                ControlClick(coordinate(), coordinate());
                break;
            case 6:
                designer->ChangeState(modes[std::uniform_int_distribution<int>(0, 2)(random)]);
                break;
            case 7: {  // a right-button drag from one point to another
                const Vector2 from = ScreenOf({coordinate(), 0, coordinate()});
                const Vector2 to = ScreenOf({coordinate(), 0, coordinate()});
                Frame({Mouse(InputEvent::Type::MouseMove, -1, from)});
                Frame({Mouse(InputEvent::Type::MouseDown, 1, from)});
                Frame({Mouse(InputEvent::Type::MouseMove, -1, to)});
                Frame({Mouse(InputEvent::Type::MouseUp, 1, to)});
                break;
            }
            case 8:
                if (std::uniform_int_distribution<int>(0, 9)(random) == 0)
                    ClickScreen(0, GuiPoint(60, 225));
                break;
            default:
                designer->updateTerrain = true;
                Frame();
                break;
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
