// Inputs the cycle extraction's fuzz target found (tests/fuzz/findings): planar networks with
// dead ends on which the splicing of dead-end branches handed back a cycle that stepped between
// nodes no road joins. Two branches met at the cycle's last node: the first was put at the
// front, which moved the node along under the walk, and the second was then measured and
// inserted at another node. Branches now go right after their node.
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

TEST(CycleExtractionFindings, TwoBranchesAtTheCyclesLastNodeStayOnTheRoads) {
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
    EXPECT_EQ(offRoad, 0);
    // The block 0-4-5-2 with the branch to 7 inside it, the triangle 0-1-2 with the branch to 3;
    // 9 lies outside every block. Each block starts where it did before its branches went in.
    EXPECT_EQ(cycles.ToVectors(),
              (std::vector<std::vector<int>>{{5, 2, 0, 4, 7, 4}, {2, 1, 0, 3, 0}, {0, 1, 4}}));
    ASSERT_EQ(filaments.Count(), 1u);
    EXPECT_EQ(filaments.ToVectors().front(), (std::vector<int>{9, 4}));
}

}  // namespace
}  // namespace korvel
