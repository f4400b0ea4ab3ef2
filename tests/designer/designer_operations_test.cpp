// Random sequences of designer operations, given as a user gives them (mouse clicks and drags on
// the world, Control held, the GUI column's buttons and toggles) and seeded: node creation,
// connection, selection, moves, destruction, road selection and destruction, control-point
// drags, the grid city (with edits while it is being laid), cell selection and parameter
// changes with regeneration, hiding, clearing the graph, fitting the terrain, undo and redo. After
// every operation the road network keeps its invariants (tests/roadgraph/graph_invariants.h), every
// block is a walk along its roads, and the designer's selections point into the graph.
//
// Operations run: KORVEL_DESIGNER_OPS, else 3,000 for make test; sequences of 400 operations
// from seed KORVEL_DESIGNER_FIRST_SEED on (1 unless set). make designer-ops runs 10^6 under the
// sanitizers, split over processes with seeds of their own (tools/designer_ops.sh).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "roadgraph/city/tesmo_cell.h"
#include "tests/designer/designer_fixture.h"
#include "tests/resident_memory.h"
#include "tests/roadgraph/graph_invariants.h"

namespace korvel::testing {
namespace {

long long OperationsWanted() {
    const char* env = std::getenv("KORVEL_DESIGNER_OPS");
    return env && *env ? std::atoll(env) : 3'000;
}

// The first sequence's seed: tools/designer_ops.sh gives each of its processes its own seeds.
std::uint64_t FirstSeed() {
    const char* env = std::getenv("KORVEL_DESIGNER_FIRST_SEED");
    const long long seed = env && *env ? std::atoll(env) : 1;
    return seed > 0 ? static_cast<std::uint64_t>(seed) : 1;
}

// The designer's GUI column, as GUI points (origin top left) inside each control.
constexpr Vector2 kNodeButton{35, 135}, kRoadButton{35, 165}, kCellButton{35, 195};
constexpr Vector2 kHideNodes{100, 135}, kHideCells{100, 195};
constexpr Vector2 kClearGraph{60, 225};
constexpr Vector2 kGridCity{95, 255}, kRegenerate{60, 255};
constexpr Vector2 kFitTerrain{60, 415};
constexpr Vector2 kBuildingTypes[] = {{50, 285}, {50, 315}, {50, 345}};

class DesignerOperations : public DesignerFixture {
  protected:
    // Frames as a script plays them: the grid city's finish then lays a set number of cells a
    // frame instead of a time's worth, so a seed gives the same sequence on any machine and
    // build (a failure found under the sanitizers replays in the plain build).
    DesignerOperations() : scriptedBefore_(Time::scriptedFrames()) {
        Time::SetScriptedFrames(true);
    }
    ~DesignerOperations() override { Time::SetScriptedFrames(scriptedBefore_); }

    std::uint64_t Below(std::uint64_t n) { return random() % n; }
    float Between(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    }
    // Points on a 25 m lattice inside the terrain, so that shared positions, collinear roads and
    // exact touching come up often.
    Vector3 Lattice() {
        return {25.0f * static_cast<float>(2 + Below(37)), 0,
                25.0f * static_cast<float>(2 + Below(37))};
    }
    TesmoNode* AnyNode() {
        if (graph->masterGraph.empty()) return nullptr;
        return graph->masterGraph[static_cast<int>(Below(graph->masterGraph.size()))].get();
    }
    TesmoRoad* AnyRoad() {
        if (graph->roads.empty()) return nullptr;
        SceneObject* road = graph->roads[static_cast<int>(Below(graph->roads.size()))].get();
        return road ? road->GetComponent<TesmoRoad>() : nullptr;
    }
    // A point on the road half way along its control points.
    static Vector3 MiddleOf(const TesmoRoad& road) {
        const List<Vector3>& p = road.cpPoints;
        const int n = p.Count();
        return n % 2 ? p[n / 2] : (p[n / 2 - 1] + p[n / 2]) * 0.5f;
    }
    void Mode(UserState state) {
        if (designer->state == state) return;
        const Vector2 buttons[] = {kNodeButton, kRoadButton, kCellButton};
        ClickScreen(
            0, GuiPoint(buttons[static_cast<int>(state)].x, buttons[static_cast<int>(state)].y));
    }
    // The mouse is moved to a point a frame before it is pressed there, as a hand does: the
    // designer knows whether the mouse is over its GUI column from the frame before.
    void MoveThenClick(int button, Vector2 at, std::vector<InputEvent> extra = {}) {
        Frame({Mouse(InputEvent::Type::MouseMove, -1, at)});
        ClickScreen(button, at, std::move(extra));
    }
    void Gui(Vector2 at) { MoveThenClick(0, GuiPoint(at.x, at.y)); }
    void ClickAt(int button, Vector3 p) { MoveThenClick(button, ScreenOf(p)); }
    void ControlClickAt(Vector3 p) {
        MoveThenClick(0, ScreenOf(p), {KeyEvent(Key::LeftControl, true)});
        Frame({KeyEvent(Key::LeftControl, false)});
    }

    // A right-button drag of one of the selected road's inner control points, by up to 60 m.
    void DragControlPoint() {
        const int n = designer->roadPoints.Count();
        if (n < 3) return;
        const int i = 1 + static_cast<int>(Below(static_cast<std::uint64_t>(n - 2)));
        if (!designer->roadPoints[i]) return;
        const Vector3 from = designer->roadPoints[i]->placement().position();
        const Vector3 to = from + Vector3{Between(-60, 60), 0, Between(-60, 60)};
        const Vector2 a = ScreenOf(from), b = ScreenOf(to);
        Frame({Mouse(InputEvent::Type::MouseMove, -1, a)});
        Frame({Mouse(InputEvent::Type::MouseDown, 1, a)});
        Frame({Mouse(InputEvent::Type::MouseMove, -1, (a + b) * 0.5f)});
        Frame({Mouse(InputEvent::Type::MouseMove, -1, b)});
        Frame({Mouse(InputEvent::Type::MouseUp, 1, b)});
        ++dragged;
    }

    // The cell parameters the designer's fields hold, set as its inspector would, any value
    // (the designer keeps them in bounds), then the cell regenerated or its type changed.
    void ChangeCellParameters() {
        designer->roadWidth = Between(2, 40);
        designer->growthRate = Between(-1, 3);
        designer->minDegree = static_cast<int>(Below(12)) - 2;
        designer->maxDegree = static_cast<int>(Below(14)) - 2;
        designer->minSegmentSize = Between(-5, 60);
        designer->maxSegmentSize = Between(-5, 90);
        designer->snapSize = Between(-5, 30);
        designer->seedValue = static_cast<int>(random());
        designer->connectivity = Between(0, 1);
        Frame();
        if (Below(2) == 0)
            Gui(kRegenerate);
        else
            Gui(kBuildingTypes[Below(3)]);
        ++cellChanges;
    }

    // One operation. The mode changes now and then through its GUI button, and most
    // operations are those of the mode the designer is in, as a user works.
    void Step() {
        // Now and then a step back or forward in the history (Control+Z, Control+Y), or the
        // terrain fitted to the roads, whatever the mode.
        const std::uint64_t history = Below(1000);
        if (history < 15) {
            ControlKey(Key::Z);
            ++undos;
            return;
        }
        if (history < 25) {
            ControlKey(Key::Y);
            ++redos;
            return;
        }
        if (history < 28) {
            Gui(kFitTerrain);
            ++fits;
            return;
        }
        // Node mode most of the time, so that networks grow; a mode with nothing to pick sends
        // the user back to it.
        const bool nothingToPick = (designer->state == UserState::Road && graph->roads.empty()) ||
                                   (designer->state == UserState::Cell && graph->cells.empty());
        if (Below(100) < 10 || (nothingToPick && designer->state != UserState::Node)) {
            const std::uint64_t pick = Below(100);
            Mode(nothingToPick || pick < 55 ? UserState::Node
                 : pick < 80                ? UserState::Road
                                            : UserState::Cell);
            return;
        }
        const int op = static_cast<int>(Below(100));
        if (op < 1) {
            Gui(kClearGraph);
            EXPECT_TRUE(graph->masterGraph.empty());
        } else if (op < 5) {
            Gui(Below(2) ? kHideNodes : kHideCells);
        } else if (op < 8) {
            Frames(static_cast<int>(1 + Below(20)));
        } else if (op < 9) {  // to the car and back (F), the car reset on the way (R)
            PressKey(Key::F);
            if (Below(2)) PressKey(Key::R);
            Frames(static_cast<int>(1 + Below(10)));
            PressKey(Key::F);
        } else if (designer->state == UserState::Node) {
            NodeOperation(op);
        } else if (designer->state == UserState::Road) {
            RoadOperation(op);
        } else {
            CellOperation(op);
        }
    }
    void NodeOperation(int op) {
        if (op < 40) {  // a new node, joined to the selected one if there is one
            ClickAt(1, Lattice());
        } else if (op < 58) {  // a road from the selected node to another node
            if (TesmoNode* n = AnyNode()) ClickAt(1, n->position + Vector3{1, 0, 0});
        } else if (op < 72) {  // select or deselect a node
            if (TesmoNode* n = AnyNode()) ClickAt(0, n->position);
        } else if (op < 88) {  // move the selected node, near or far
            if (designer->curData) {
                const Vector3 near =
                    designer->curData->position + Vector3{Between(-80, 80), 0, Between(-80, 80)};
                ClickAt(0, Below(2) ? near : Lattice());
            }
        } else if (op < 96) {  // destroy a node
            if (TesmoNode* n = AnyNode()) ControlClickAt(n->position);
        } else if (graph->masterGraph.empty()) {  // a grid city; edits go on while it is laid
            designer->spacing = Between(160, 420);
            Gui(kGridCity);
            ++grids;
        }
    }
    void RoadOperation(int op) {
        if (op < 30) {  // select or deselect a road
            if (TesmoRoad* r = AnyRoad()) ClickAt(0, MiddleOf(*r));
        } else if (op < 80) {  // drag a control point of the selected road
            if (designer->curRoad) DragControlPoint();
        } else {  // destroy a road
            if (TesmoRoad* r = AnyRoad()) ControlClickAt(MiddleOf(*r));
        }
    }
    void CellOperation(int op) {
        if (op < 40 || !designer->curCell) {  // select or deselect a cell
            if (graph->cells.empty()) return;
            const GraphCell* cell =
                graph->cells[static_cast<int>(Below(graph->cells.size()))].get();
            if (!cell || cell->cycleNodes.empty()) return;
            Vector3 centre;
            for (const Ref<TesmoNode>& n : cell->cycleNodes)
                if (n) centre = centre + n->position;
            ClickAt(0, centre * (1.0f / static_cast<float>(cell->cycleNodes.size())));
        } else {
            ChangeCellParameters();
        }
    }

    void ExpectConsistent() {
        ExpectInvariants(*graph);
        ExpectCyclesAlongRoads(*graph);
        if (designer->curData) {
            EXPECT_EQ(graph->FindNode(designer->curData->name), designer->curData.get())
                << "the selected node is not in the graph";
        }
        if (designer->curRoad) {
            EXPECT_NE(graph->FindRoad(designer->curRoad->object().name()), nullptr)
                << "the selected road is not in the graph";
            EXPECT_EQ(designer->curRoad->cpPoints.Count(), designer->roadPoints.Count());
        } else {
            EXPECT_TRUE(designer->roadPoints.empty());
            EXPECT_TRUE(designer->roadLines.empty());
        }
        if (designer->curCell) {
            const bool inGraph = std::any_of(
                graph->cells.begin(), graph->cells.end(),
                [&](const Ref<GraphCell>& c) { return c.get() == designer->curCell.get(); });
            EXPECT_TRUE(inGraph) << "the selected cell is not one of the graph's";
        }
        for (const Ref<GraphCell>& c : graph->cells) {
            ASSERT_TRUE(c) << "an absent cell";
            for (const Ref<TesmoNode>& n : c->cycleNodes)
                EXPECT_TRUE(n && graph->FindNode(n->name) == n.get())
                    << "a cell stands on a node no longer in the graph";
        }
    }

    const bool scriptedBefore_;
    std::mt19937_64 random;
    int dragged = 0, cellChanges = 0, grids = 0, undos = 0, redos = 0, fits = 0;
};

TEST_F(DesignerOperations, KeepTheNetworkAndTheSelectionsConsistent) {
    const long long wanted = OperationsWanted();
    long long operations = 0;
    int mostNodes = 0, mostCells = 0;
    std::size_t emptyObjects = 0;  // scene objects with the graph cleared
    const auto started = std::chrono::steady_clock::now();
    const std::uint64_t firstSeed = FirstSeed();
    for (std::uint64_t seed = firstSeed; operations < wanted; ++seed) {
        random.seed(seed);
        Gui(kClearGraph);
        Frame();
        // Whatever a sequence made, clearing the graph takes it all away again.
        if (seed == firstSeed) emptyObjects = engine.scene().objectCount();
        ASSERT_EQ(engine.scene().objectCount(), emptyObjects)
            << "objects left over from seed " << seed - 1 << " after Clear Graph";
        for (int step = 0; step < 400 && operations < wanted; ++step, ++operations) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step));
            Step();
            ExpectConsistent();
            if (HasFailure()) return;
            if ((operations + 1) % 10'000 == 0) {  // a long run shows that it moves
                std::printf(
                    "designer operations so far: %lld, %.1f s, resident %ld MB\n", operations + 1,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - started)
                        .count(),
                    ResidentKiB() / 1024);
                std::fflush(stdout);
            }
            mostNodes = std::max(mostNodes, graph->masterGraph.Count());
            mostCells = std::max(mostCells, graph->cells.Count());
        }
    }
    const std::size_t refusals = designer->logLinesWritten();
    // The log panel keeps only its newest lines however long the session.
    EXPECT_EQ(designer->logHistory().size(), std::min(refusals, TesmoDesigner::kLogHistoryLines));
    std::printf(
        "designer operations run: %lld, seeds %llu-%llu (%d control-point drags, %d cell changes, "
        "%d grid cities, %d undos, %d redos, %d terrain fits, most nodes %d, most cells %d)\n",
        operations, static_cast<unsigned long long>(firstSeed),
        static_cast<unsigned long long>(firstSeed + (operations + 399) / 400 - 1), dragged,
        cellChanges, grids, undos, redos, fits, mostNodes, mostCells);
    // The sequences have to have built networks with blocks and used every kind of edit.
    EXPECT_GE(mostNodes, 10);
    EXPECT_GE(mostCells, 2);
    EXPECT_GT(dragged, operations / 100);
    EXPECT_GT(cellChanges, operations / 500);
    EXPECT_GT(grids, 0);
    EXPECT_GT(undos, operations / 100);
    EXPECT_GT(redos, operations / 200);
    EXPECT_GT(fits, 0);
    EXPECT_GT(refusals, 0) << "no edit was ever refused: the sequences are too tame";
}

}  // namespace
}  // namespace korvel::testing
