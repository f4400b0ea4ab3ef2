#include "roadgraph/cycle_extraction.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "roadgraph/checked_adjacency.h"
#include "roadgraph/filament_splice.h"
#include "tests/roadgraph/literal_extraction.h"
#include "tests/roadgraph/network_fixtures.h"

namespace korvel {
namespace {

using testing::Network;
using Lists = std::vector<std::vector<int>>;

struct Found {
    Lists cycles;
    Lists filaments;
};

Found Extract(const RoadNetwork& network) {
    const CycleSet set = FindCycles(network);
    testing::ExpectBlocks(network, set.cycles);
    EXPECT_EQ(static_cast<int>(set.cycles.Count()), EulerCycleCount(network));
    return {set.cycles.ToVectors(), set.filaments.ToVectors()};
}

// A square block: V0 (0,0), V1 (100,0), V2 (100,100), V3 (0,100).
const std::vector<std::pair<float, float>> kSquare = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
const std::vector<std::pair<int, int>> kSquareRoads = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};

template <typename T>
std::vector<T> Plus(std::vector<T> a, const std::vector<T>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(CycleExtraction, NetworksWithoutLoopsGiveOnlyFilaments) {
    // A T-shaped tree: V0 - V1 - V2 with V3 above V1.
    const Found tree =
        Extract(Network({{0, 0}, {100, 0}, {200, 0}, {100, 100}}, {{0, 1}, {1, 2}, {1, 3}}));
    EXPECT_TRUE(tree.cycles.empty());
    EXPECT_EQ(tree.filaments, (Lists{{3, 1}, {2, 1, 0}}));

    // A single road: the walk from V0 ends at the dead end V1, and the chain is recorded
    // from there back to V0.
    const Found road = Extract(Network({{0, 0}, {50, 20}}, {{0, 1}}));
    EXPECT_TRUE(road.cycles.empty());
    EXPECT_EQ(road.filaments, (Lists{{1, 0}}));

    EXPECT_TRUE(Extract(Network({{0, 0}, {10, 10}}, {})).cycles.empty());
    EXPECT_TRUE(Extract(RoadNetwork{}).cycles.empty());
}

TEST(CycleExtraction, SquareStartsAtSmallestXThenSmallestZ) {
    // V2 and V3 share x = 0; V3 has the smaller z, so the cycle starts there although V2
    // comes first in the graph.
    const Found found = Extract(
        Network({{100, 0}, {100, 100}, {0, 100}, {0, 0}}, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}));
    EXPECT_EQ(found.cycles, (Lists{{3, 0, 1, 2}}));
    EXPECT_TRUE(found.filaments.empty());
}

TEST(CycleExtraction, TwoSquaresSharingARoad) {
    const Found found =
        Extract(Network({{0, 0}, {100, 0}, {200, 0}, {0, 100}, {100, 100}, {200, 100}},
                        {{0, 1}, {1, 2}, {0, 3}, {1, 4}, {2, 5}, {3, 4}, {4, 5}}));
    // The shared road V1-V4 closes the second block too.
    EXPECT_EQ(found.cycles, (Lists{{0, 1, 4, 3}, {1, 2, 5, 4}}));
}

TEST(CycleExtraction, ThreeByThreeGridColumnByColumn) {
    const Found found = Extract(testing::Grid({}));
    EXPECT_EQ(found.cycles, (Lists{{0, 1, 4, 3}, {3, 4, 7, 6}, {1, 2, 5, 4}, {4, 5, 8, 7}}));
    EXPECT_TRUE(found.filaments.empty());
}

TEST(CycleExtraction, CulDeSacIntoTheBlockIsSplicedAtItsCorner) {
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> extra;  // V4, V5, ...
        std::vector<std::pair<int, int>> roads;
        Lists cycles;
        Lists filaments;
    };
    const Case cases[] = {
        {"one road in from V2", {{60, 60}}, {{2, 4}}, {{0, 1, 2, 4, 2, 3}}, {}},
        {"two roads in from V2",
         {{60, 60}, {30, 30}},
         {{2, 4}, {4, 5}},
         {{0, 1, 2, 4, 5, 4, 2, 3}},
         {}},
        // Out along both branches of a fork; the fork's own first branch stays recorded.
        {"a fork",
         {{60, 60}, {60, 30}, {30, 60}},
         {{2, 4}, {4, 5}, {4, 6}},
         {{0, 1, 2, 4, 5, 4, 6, 4, 2, 3}},
         {{5, 4}}},
        // Outside the block: to the right of the corner's roads, so it is left as it is.
        {"one road out from V2", {{160, 160}}, {{2, 4}}, {{0, 1, 2, 3}}, {{4, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Found found = Extract(Network(Plus(kSquare, c.extra), Plus(kSquareRoads, c.roads)));
        EXPECT_EQ(found.cycles, c.cycles);
        EXPECT_EQ(found.filaments, c.filaments);
    }
}

TEST(CycleExtraction, CulDeSacSplicedWhenTheBlockStartsAtItsCorner) {
    // The cul-de-sac hangs from V0, the first node of the cycle: the branch goes in right
    // after V0, so the list still starts at V0 and runs out to V4 and back first.
    const RoadNetwork network = Network(Plus(kSquare, {{40, 40}}), Plus(kSquareRoads, {{0, 4}}));
    const Found found = Extract(network);
    EXPECT_EQ(found.cycles, (Lists{{0, 4, 0, 1, 2, 3}}));
    EXPECT_EQ(found.cycles, literal::ExtractCells(network).cycles);
}

// The blocks that touch another at one node. Inside the square V0..V3 each puts a smaller
// block that shares one node with the square's boundary; the square's block is then the ring
// between the two, and its boundary passes that node twice.
TEST(CycleExtraction, BlockTouchingASmallerBlockFromInsideIsFound) {
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> extra;
        std::vector<std::pair<int, int>> roads;
        Lists cycles;
    };
    const Case cases[] = {
        // The smaller block V2-V4-V5-V6 touches the square at V2, which the walk from V0
        // reaches on the way round: the ring is V0 V1 V2, round the small block, V2 V3.
        {"touching at a corner met on the way",
         {{90, 60}, {60, 60}, {60, 90}},
         {{2, 4}, {4, 5}, {5, 6}, {6, 2}},
         {{0, 1, 2, 4, 5, 6, 2, 3}, {5, 4, 2, 6}}},
        // The smaller block hangs from V2 on the road V2-V4.
        {"hanging on a road",
         {{80, 80}, {80, 50}, {50, 50}, {50, 80}},
         {{2, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 4}},
         {{0, 1, 2, 4, 5, 6, 7, 4, 2, 3}, {6, 5, 4, 7}}},
        // Touching at V0 itself, where every walk starts: the walk closes at V0 before it
        // goes round the smaller block, so the square comes out as its outer loop.
        {"touching at the start corner",
         {{40, 10}, {40, 40}, {10, 40}},
         {{0, 4}, {4, 5}, {5, 6}, {6, 0}},
         {{0, 1, 2, 3}, {0, 4, 5, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RoadNetwork network = Network(Plus(kSquare, c.extra), Plus(kSquareRoads, c.roads));
        EXPECT_EQ(Extract(network).cycles, c.cycles);
    }
}

TEST(CycleExtraction, TheDescribedWalkLosesTheRingAroundATouchingBlock) {
    // The same corner fixture through the literal procedure: it takes the ring's start node
    // for part of a filament and removes the square's roads, so one block is never found.
    const RoadNetwork network = Network(Plus(kSquare, {{90, 60}, {60, 60}, {60, 90}}),
                                        Plus(kSquareRoads, {{2, 4}, {4, 5}, {5, 6}, {6, 2}}));
    EXPECT_EQ(literal::ExtractCells(network).cycles, (Lists{{5, 4, 2, 6}}));
    EXPECT_EQ(EulerCycleCount(network), 2);
}

TEST(CycleExtraction, BlocksTouchingAtACornerFromOutside) {
    // Two squares sharing only the node V2 = (100, 100), corner to corner.
    const Found found = Extract(Network(Plus(kSquare, {{200, 100}, {200, 200}, {100, 200}}),
                                        Plus(kSquareRoads, {{2, 4}, {4, 5}, {5, 6}, {6, 2}})));
    EXPECT_EQ(found.cycles, (Lists{{0, 1, 2, 3}, {2, 4, 5, 6}}));
}

TEST(CycleExtraction, GetLeftMostAtADeadEndLogs) {
    const RoadNetwork network = Network({{0, 0}, {100, 0}}, {{0, 1}});
    LogCapture log;
    EXPECT_EQ(GetLeftMost(network, CheckAdjacency(network), 0, 1), -1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "No Counter ClockWise Found for V1"));
}

TEST(CycleExtraction, NeighbourEntriesThatAreNoRoadsAreIgnored) {
    RoadNetwork network = Network(kSquare, kSquareRoads);
    network.nodes[0].adjacentNodes.push_back(7);  // not a node
    network.nodes[0].adjacentNodes.push_back(0);  // itself
    network.nodes[1].adjacentNodes.push_back(0);  // a repeat
    network.nodes[2].adjacentNodes.push_back(0);  // one-sided
    const CycleSet set = FindCycles(network);
    EXPECT_EQ(set.cycles.ToVectors(), (Lists{{0, 1, 2, 3}}));
}

TEST(CycleExtraction, PositionsThatAreNoNumbersNeitherCrashNorHang) {
    // Refused by the road graph, but a hand-built network may carry them.
    for (int bad = 0; bad < 4; ++bad) {
        RoadNetwork network =
            Network(Plus(kSquare, {{50, 50}}), Plus(kSquareRoads, {{0, 4}, {2, 4}}));
        network.nodes[bad].position = {std::nanf(""), 0, std::nanf("")};
        const CycleSet set = FindCycles(network);
        EXPECT_LE(set.cycles.Count(), 2u);
    }
}

// Random grids with a fifth of the roads left out: every block is found (E - V + C), each a
// closed walk round its block, and wherever the literal procedure also finds every block the
// two agree cycle for cycle and filament for filament.
TEST(CycleExtraction, RandomGridsFindEveryBlockAndAgreeWithTheDescribedProcedure) {
    struct Variant {
        const char* name;
        float jitter, heightRange;
        bool diagonals;
    };
    const Variant variants[] = {
        {"square grid", 0, 0, false},
        {"jittered, on hills", 0.2f, 40, false},
        {"jittered, with diagonals", 0.2f, 10, true},
    };
    int compared = 0, lostByLiteral = 0, spliced = 0;
    for (const Variant& v : variants) {
        for (std::uint64_t seed = 1; seed <= 60; ++seed) {
            testing::GridOptions options;
            options.columns = 3 + static_cast<int>(seed % 7);
            options.rows = 3 + static_cast<int>((seed * 5) % 6);
            options.removeFraction = 0.2f;
            options.jitter = v.jitter;
            options.heightRange = v.heightRange;
            options.diagonals = v.diagonals;
            options.seed = seed;
            const RoadNetwork network = testing::Grid(options);
            SCOPED_TRACE(std::string(v.name) + ", seed " + std::to_string(seed));
            const Found found = Extract(network);
            const literal::Result described = literal::ExtractCells(network);
            if (static_cast<int>(described.cycles.size()) != EulerCycleCount(network)) {
                ++lostByLiteral;
                continue;
            }
            ++compared;
            EXPECT_EQ(found.cycles, described.cycles);
            EXPECT_EQ(found.filaments, described.filaments);
            for (const auto& cycle : found.cycles)
                for (std::size_t i = 0; i + 2 < cycle.size(); ++i)
                    if (cycle[i] == cycle[i + 2]) ++spliced;
        }
    }
    // The comparison has to have run on most networks, with cul-de-sacs among them.
    EXPECT_GT(compared, 120);
    EXPECT_GT(spliced, 0);
    RecordProperty("networks where the literal procedure loses a block", lostByLiteral);
}

TEST(CycleExtraction, LargeRandomGridsFindEveryBlock) {
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        testing::GridOptions options;
        options.columns = 60;
        options.rows = 45;
        options.removeFraction = 0.2f;
        options.jitter = 0.15f;
        options.seed = seed;
        SCOPED_TRACE(seed);
        Extract(testing::Grid(options));
    }
}

}  // namespace
}  // namespace korvel
