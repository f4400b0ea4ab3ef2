#include <gtest/gtest.h>

#include <random>

#include "roadgraph/cycle_extraction.h"
#include "roadgraph/road_look.h"
#include "tests/roadgraph/graph_fixture.h"
#include "tests/roadgraph/network_fixtures.h"

namespace korvel {
namespace {

// Stands in for the city's cell: counts the updates it is asked for.
class CountingCell : public GraphCell {
  public:
    // The count lives in the cell, so a kept cell carries its count along and a newly made one
    // starts again from 0.
    int updates = 0;
    bool shown = true;
    void UpdateCell() override { ++updates; }
    void EnableGraphic() override { shown = true; }
    void DisableGraphic() override { shown = false; }
};

// Stands in for the city's road mesh: records what the road asked of it.
class RecordingLook : public RoadLook {
  public:
    int rebuilds = 0, endRebuilds = 0;
    bool selected = false;
    void Rebuild(TesmoRoad&) override { ++rebuilds; }
    void RebuildEnds(TesmoRoad&) override { ++endRebuilds; }
    void SetSelected(TesmoRoad&, bool s) override { selected = s; }
};

class GraphCells : public testing::GraphFixture {
  protected:
    GraphCells() {
        ComponentTypes::Register<CountingCell>(GraphCell::kCellType);
        ComponentTypes::Register<RecordingLook>(RoadLook::kLookType);
    }
    // A 3 x 3 grid, 100 apart, built through the graph's own operations.
    void Grid() {
        // Nodes go in row by row, so node (i, j) has index i + 3 * j and the name to match: (1, 2)
        // is V7. The names expected in the tests rest on this order.
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) Node(100.0f * i, 100.0f * j);
        auto at = [&](int i, int j) -> TesmoNode& { return *graph->masterGraph[i + 3 * j]; };
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                if (i + 1 < 3) {
                    // A failed ASSERT leaves only Grid, not the test that called it.
                    ASSERT_TRUE(Connect(at(i, j), at(i + 1, j)));
                }
                if (j + 1 < 3) {
                    ASSERT_TRUE(Connect(at(i, j), at(i, j + 1)));
                }
            }
        }
    }
    std::vector<std::vector<std::string>> CycleNames(const List<NodeCycle>& cycles) {
        std::vector<std::vector<std::string>> out;
        for (const NodeCycle& c : cycles) out.push_back(Names(c));
        return out;
    }
    // The cast is unchecked and holds only because the fixture registered CountingCell as the cell
    // type.
    CountingCell& Cell(int i) { return static_cast<CountingCell&>(*graph->cells[i]); }
};

using Cycles = std::vector<std::vector<std::string>>;

TEST_F(GraphCells, GridBuiltByTheGraphHasItsFourBlocksInOrder) {
    Grid();
    const List<NodeCycle> cycles = graph->FindCycles();
    EXPECT_EQ(CycleNames(cycles), (Cycles{{"V0", "V1", "V4", "V3"},
                                          {"V3", "V4", "V7", "V6"},
                                          {"V1", "V2", "V5", "V4"},
                                          {"V4", "V5", "V8", "V7"}}));
    // Twelve roads, nine nodes and one connected piece give 12 - 9 + 1 = 4 blocks.
    EXPECT_EQ(static_cast<int>(cycles.size()), EulerCycleCount(graph->Network()));
    EXPECT_TRUE(graph->filaments.empty());
    // The graph itself is untouched by the search.
    EXPECT_EQ(graph->graphEdges.size(), 12u);
    EXPECT_EQ(graph->masterGraph[4]->adjacentNodes.size(), 4u);
}

TEST_F(GraphCells, CulDeSacBuiltByTheGraphIsSplicedAndLeftOverChainsKept) {
    Grid();
    // A dead end into the lower left block from V0, and one out of the grid from V2.
    TesmoNode& inside = Node(50, 50);
    // The grid took V0 to V8, so the inner dead end is V9 and this one V10.
    TesmoNode& outside = Node(300, -100);
    ASSERT_TRUE(Connect(*graph->masterGraph[0], inside));
    ASSERT_TRUE(Connect(*graph->masterGraph[2], outside));
    const List<NodeCycle> cycles = graph->FindCycles();
    ASSERT_EQ(cycles.size(), 4u);
    EXPECT_EQ(Names(cycles[0]), (std::vector<std::string>{"V0", "V9", "V0", "V1", "V4", "V3"}));
    ASSERT_EQ(graph->filaments.size(), 1u);
    // The chain is listed from its dead end back to the grid. V9 leaves no chain of its own, since
    // its road went into the first cycle.
    EXPECT_EQ(Names(graph->filaments[0]), (std::vector<std::string>{"V10", "V2"}));
}

TEST_F(GraphCells, UpdateCellsKeepsTheCellsOfBlocksThatRemain) {
    Grid();
    graph->UpdateCells(graph->FindCycles());
    ASSERT_EQ(graph->cells.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Cell(i).updates, 1);
        EXPECT_EQ(Cell(i).object().parent(), graph->cellsHolder.get());
        EXPECT_EQ(Cell(i).object().tag(), "Cell");
        EXPECT_EQ(Cell(i).object().layer(), 9);
    }
    GraphCell* lowerLeft = graph->cells[0].get();
    GraphCell* lowerRight = graph->cells[2].get();
    // A Ref, unlike the raw pointers above, can be asked afterwards whether its object still
    // exists. The raw ones are only compared, never followed.
    Ref<GraphCell> upperLeft = graph->cells[1];

    // Taking the road between the two upper blocks merges them.
    graph->DestroyRoad("V4V7");
    graph->UpdateCells(graph->FindCycles());
    // In the order the blocks were found: the merged block is the second.
    ASSERT_EQ(graph->cells.size(), 3u);
    EXPECT_EQ(graph->cells[0].get(), lowerLeft);
    EXPECT_EQ(graph->cells[2].get(), lowerRight);
    // Still the one update from when the cell was made: an unchanged block costs its cell nothing.
    EXPECT_EQ(Cell(0).updates, 1);  // kept as it was
    EXPECT_FALSE(upperLeft);        // destroyed at once
    EXPECT_EQ(Names(graph->cells[1]->cycleNodes),
              (std::vector<std::string>{"V3", "V4", "V5", "V8", "V7", "V6"}));
    EXPECT_EQ(Cell(1).updates, 1);

    graph->DisableCellGraphics();
    EXPECT_FALSE(Cell(1).shown);
    graph->EnableCellGraphics();
    EXPECT_TRUE(Cell(1).shown);

    graph->ClearCells();
    EXPECT_TRUE(graph->cells.empty());
    EXPECT_TRUE(graph->cycles.empty());
    EXPECT_TRUE(graph->cellsHolder->children().empty());
}

TEST_F(GraphCells, MovesAndRoadEditsUpdateOnlyTheCellsTheyBound) {
    Grid();
    graph->UpdateCells(graph->FindCycles());
    // V1 bounds the two lower blocks.
    Ref<TesmoNode> v1 = graph->masterGraph[1];
    ASSERT_TRUE(graph->MovedNode(v1, {110, 0, -10}));
    // One update from the making of the cell and one from the move.
    EXPECT_EQ(Cell(0).updates, 2);
    EXPECT_EQ(Cell(1).updates, 1);
    EXPECT_EQ(Cell(2).updates, 2);
    EXPECT_EQ(Cell(3).updates, 1);

    // The road V4-V5 bounds the two right blocks.
    const TesmoRoad& road = *graph->FindRoad("V4V5")->GetComponent<TesmoRoad>();
    graph->UpdateRoadCell(road);
    EXPECT_EQ(Cell(2).updates, 3);
    EXPECT_EQ(Cell(3).updates, 2);
    EXPECT_EQ(Cell(0).updates, 2);
}

TEST_F(GraphCells, RoadsTellTheirLookWhatChanged) {
    TesmoNode& a = Node(0, 0);
    TesmoNode& b = Node(100, 0);
    ASSERT_TRUE(Connect(a, b));
    TesmoRoad& road = *graph->roads[0]->GetComponent<TesmoRoad>();
    RecordingLook* look = graph->roads[0]->GetComponent<RecordingLook>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->rebuilds, 1);
    Ref<TesmoNode> slot = a;
    // The move shifts one end of the road, which the look hears of as one full rebuild and one
    // rebuild of the ends.
    ASSERT_TRUE(graph->MovedNode(slot, {0, 0, 20}));
    EXPECT_EQ(look->rebuilds, 2);
    EXPECT_EQ(look->endRebuilds, 1);
    road.SelectRoad();
    EXPECT_TRUE(look->selected);
    road.DeselectRoad();
    EXPECT_FALSE(look->selected);
    LogCapture log;
    // A single point is turned down with one warning, and the road keeps the four points it had.
    road.ReplotRoad({{1, 0, 1}});
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(road.cpPoints.size(), 4u);
}

// Two graphs given the same random edits: the first as the designer drives it (its own list
// straight back into UpdateCells, so only changed blocks are looked at), the second with a
// copy of the list (every cell compared). Both must keep the same cells, made and updated
// alike, and the first's blocks must be those of a search of the whole network.
TEST_F(GraphCells, LocalSearchesKeepTheCellsAWholeComparisonKeeps) {
    TesmoGraph& other = engine.scene().CreateObject("Graph2").AddComponent<TesmoGraph>();
    TesmoGraph* graphs[] = {graph, &other};
    constexpr int kSide = 6;
    for (TesmoGraph* g : graphs)
        for (int j = 0; j < kSide; ++j)
            for (int i = 0; i < kSide; ++i) g->NewMasterNode({100.0f * i, 0, 100.0f * j}, 1);
    // A connection may be refused, for instance for a road that already exists; what counts is
    // that both graphs give the same answer.
    auto connect = [&](int a, int b) {
        bool joined[2];
        for (int k = 0; k < 2; ++k)
            joined[k] = graphs[k]->ConnectNodes(*graphs[k]->masterGraph[a],
                                                *graphs[k]->masterGraph[b], 10, 6, 12);
        EXPECT_EQ(joined[0], joined[1]);
    };
    for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i) {
            if (i + 1 < kSide) connect(i + kSide * j, i + 1 + kSide * j);
            if (j + 1 < kSide) connect(i + kSide * j, i + kSide * (j + 1));
        }
    auto refresh = [&] {
        graph->UpdateCells(graph->FindCycles());
        const List<NodeCycle> copy = other.FindCycles();
        other.UpdateCells(copy);
    };
    refresh();
    std::mt19937 random(5);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    int local = 0;
    for (int step = 0; step < 150; ++step) {
        // Kind 0 takes a road out, 1 and 2 join nodes, 3 and 4 move one. With no roads left, kind
        // 0 falls through to joining.
        const int kind = pick(5);
        if (kind == 0 && !graph->roads.empty()) {
            // Copied, because the road that owns the name is gone from the first graph before the
            // second one is asked to destroy its own.
            const std::string name = graph->roads[pick(graph->roads.Count())]->name();
            for (TesmoGraph* g : graphs) g->DestroyRoad(name);
        } else if (kind <= 2) {
            const int i = pick(kSide - 1), j = pick(kSide - 1);
            const int a = i + kSide * j;
            // Picks within one grid square. For i = 1, j = 2, a is 13, b is 20 or 14 and the other
            // corner is 19, so the road is a side or a diagonal, or joins 19 to itself. Stopping i
            // and j at 4 keeps a + 7 within the 36 nodes.
            const int b = pick(2) ? a + kSide + 1 : a + 1;
            connect(pick(2) ? a : a + kSide, pick(2) ? b : a + kSide);
        } else {
            const int n = pick(kSide * kSide);
            // The offset of -15 to 15 is taken from the node's home on the grid, not from where it
            // stands, so repeated moves do not add up. Node 8 stays around (200, 100).
            const Vector3 to{100.0f * (n % kSide) + pick(31) - 15, 0,
                             100.0f * (n / kSide) + pick(31) - 15};
            for (TesmoGraph* g : graphs) {
                Ref<TesmoNode> node = g->masterGraph[n];
                g->MovedNode(node, to);
            }
        }
        refresh();
        local += graph->LastSearchStayedLocal();
        const CycleSet whole = korvel::FindCycles(graph->Network());
        ASSERT_EQ(graph->cycles.size(), whole.cycles.Count()) << "edit " << step;
        for (std::size_t c = 0; c < whole.cycles.Count(); ++c) {
            std::vector<std::string> names;
            // The whole search gives node indices, which are turned into names to compare with the
            // graph's own cycles.
            for (int k : whole.cycles[c]) names.push_back(graph->masterGraph[k]->name);
            ASSERT_EQ(Names(graph->cycles[c]), names) << "edit " << step << ", block " << c;
        }
        ASSERT_EQ(graph->cells.size(), other.cells.size()) << "edit " << step;
        for (std::size_t c = 0; c < graph->cells.size(); ++c) {
            const auto& mine = static_cast<const CountingCell&>(*graph->cells[c]);
            const auto& theirs = static_cast<const CountingCell&>(*other.cells[c]);
            ASSERT_EQ(Names(mine.cycleNodes), Names(theirs.cycleNodes)) << "edit " << step;
            // Equal cells are not enough: a needless or missed update would show only in this
            // count.
            ASSERT_EQ(mine.updates, theirs.updates) << "edit " << step << ", cell " << c;
            ASSERT_EQ(mine.object().name(), theirs.object().name()) << "edit " << step;
        }
        // Calling back() on an empty list is undefined, so an empty cycle stands in for it.
        EXPECT_EQ(Names(graph->runtimeCycles.empty() ? NodeCycle{} : graph->runtimeCycles.back()),
                  Names(other.runtimeCycles.empty() ? NodeCycle{} : other.runtimeCycles.back()));
    }
    // Without enough local searches the comparison would prove little about them.
    EXPECT_GT(local, 30);
}

}  // namespace
}  // namespace korvel
