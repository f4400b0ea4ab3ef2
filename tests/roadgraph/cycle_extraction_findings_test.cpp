// Inputs the cycle extraction's fuzz target found (tests/fuzz/findings): planar networks with
// dead ends on which the splicing of dead-end branches hands back a cycle that steps between
// nodes no road joins. The extraction does what the original algorithm, replayed literally,
// does; this pins that down, so a fix of the splicing shows here as a changed result.
#include <gtest/gtest.h>

#include "roadgraph/cycle_extraction.h"
#include "tests/roadgraph/literal_extraction.h"

namespace korvel {
namespace {

bool IsRoad(const RoadNetwork& network, int a, int b) {
    for (int n : network.nodes[a].adjacentNodes)
        if (n == b) return true;
    return false;
}

TEST(CycleExtractionFindings, ABranchSplicedIntoATriangleFanMatchesTheLiteralAlgorithm) {
    RoadNetwork network;
    const float at[][2] = {{0, 0},      {200, 20}, {-100, -190}, {60, -10},  {50, 110},
                           {-200, 170}, {60, 200}, {-50, -50},   {150, -50}, {160, 150}};
    for (auto [x, z] : at) network.AddNode({x, 0, z});
    const int roads[][2] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2},
                            {1, 4}, {2, 5}, {4, 5}, {4, 7}, {4, 9}};
    for (auto [a, b] : roads) ASSERT_TRUE(network.AddRoad(a, b));

    NodeLists filaments;
    const NodeLists cycles = TesmoMCB::ExtractCells(network, filaments);
    EXPECT_EQ(cycles.ToVectors(), literal::ExtractCells(network).cycles);
    int offRoad = 0;
    for (std::size_t i = 0; i < cycles.Count(); ++i)
        for (std::size_t k = 0; k + 1 < cycles[i].size(); ++k)
            offRoad += !IsRoad(network, cycles[i][k], cycles[i][k + 1]);
    EXPECT_GT(offRoad, 0)
        << "the splicing no longer steps off the roads here: tighten the fuzz target's check";
}

}  // namespace
}  // namespace korvel
