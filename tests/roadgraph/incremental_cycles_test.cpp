#include "roadgraph/incremental_cycles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "tests/roadgraph/network_fixtures.h"

namespace korvel {
namespace {

using Lists = std::vector<std::vector<int>>;

// Random edits on a grid network that keep it drawn without crossings: grid roads taken away
// and put back, a diagonal across a square that has none, nodes moved a little about their
// grid place. Every edit names the nodes it touched, as the road graph does.
class GridEdits {
  public:
    GridEdits(int side, std::uint64_t seed) : side_(side), random_(seed) {
        network = testing::Grid({.columns = side, .rows = side, .seed = seed});
    }

    std::vector<int> Next() {
        const int kind = Pick(10);
        if (kind < 3) return RemoveRoad();
        if (kind < 7) return AddRoad();
        return MoveNode();
    }

    RoadNetwork network;

  private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    int Id(int i, int j) const { return i + side_ * j; }

    std::vector<int> RemoveRoad() {
        const int a = Pick(side_ * side_);
        const auto& list = network.nodes[a].adjacentNodes;
        if (list.empty()) return {};
        const int b = list[Pick(static_cast<int>(list.size()))];
        network.RemoveRoad(a, b);
        return {a, b};
    }

    std::vector<int> AddRoad() {
        const int i = Pick(side_ - 1), j = Pick(side_ - 1);
        int a = Id(i, j), b = Id(i + 1, j);
        switch (Pick(4)) {
            case 0:
                break;
            case 1:
                b = Id(i, j + 1);
                break;
            case 2:
                if (testing::Joined(network, Id(i + 1, j), Id(i, j + 1))) return {};
                b = Id(i + 1, j + 1);
                break;
            default:
                if (testing::Joined(network, a, Id(i + 1, j + 1))) return {};
                a = Id(i + 1, j);
                b = Id(i, j + 1);
        }
        if (!network.AddRoad(a, b)) return {};
        return {a, b};
    }

    std::vector<int> MoveNode() {
        const int n = Pick(side_ * side_);
        std::uniform_real_distribution<float> offset(-15, 15);
        network.nodes[n].position = {100.0f * (n % side_) + offset(random_), 0,
                                     100.0f * (n / side_) + offset(random_)};
        // As the road graph does: the moved node's list and its neighbours' are sorted again.
        std::vector<int> touched{n};
        for (int k : network.nodes[n].adjacentNodes) touched.push_back(k);
        for (int t : touched) {
            const std::vector<int> old = network.nodes[t].adjacentNodes;
            network.nodes[t].adjacentNodes.clear();
            for (int k : old) network.AddNeighbour(t, k);
        }
        return touched;
    }

    int side_;
    std::mt19937_64 random_;
};

Lists Sorted(Lists lists) {
    std::sort(lists.begin(), lists.end());
    return lists;
}

// The list before, with the change applied, must read as the list after.
Lists Applied(Lists before, const CycleChange& change, const Lists& after) {
    for (auto it = change.removed.rbegin(); it != change.removed.rend(); ++it)
        before.erase(before.begin() + *it);
    for (int at : change.added) before.insert(before.begin() + at, after[at]);
    return before;
}

TEST(IncrementalCycles, RandomEditsGiveTheFullExtractionsCyclesFilamentsAndOrder) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        GridEdits edits(10, seed);
        IncrementalCycles cycles;
        cycles.Reset(edits.network);
        int local = 0, steps = 0, reordered = 0;
        std::map<std::string, int> reasons;
        for (int step = 0; step < 400; ++step) {
            const std::vector<int> touched = edits.Next();
            if (touched.empty()) continue;
            ++steps;
            const Lists before = cycles.Cycles().ToVectors();
            const bool stayedLocal = cycles.Update(edits.network, touched);
            const CycleSet full = FindCycles(edits.network);
            const Lists after = cycles.Cycles().ToVectors();
            ASSERT_EQ(after, full.cycles.ToVectors()) << "seed " << seed << ", edit " << step;
            // The same dead-end chains; their order follows where the full walk meets them.
            ASSERT_EQ(Sorted(cycles.Filaments().ToVectors()), Sorted(full.filaments.ToVectors()))
                << "seed " << seed << ", edit " << step;
            reordered += cycles.Filaments().ToVectors() != full.filaments.ToVectors();
            if (stayedLocal) {
                ++local;
                EXPECT_TRUE(cycles.FallbackReason().empty());
                ASSERT_EQ(Applied(before, cycles.LastChange(), after), after);
            } else {
                EXPECT_FALSE(cycles.FallbackReason().empty());
                ++reasons[cycles.FallbackReason()];
            }
        }
        // Dead ends come and go, and edits round them extract everything; a good share of
        // the edits stays local all the same.
        EXPECT_GT(local, steps / 5) << "seed " << seed;
        std::printf("seed %llu: %d of %d edits local, filaments reordered after %d\n",
                    static_cast<unsigned long long>(seed), local, steps, reordered);
        for (const auto& [reason, count] : reasons)
            std::printf("seed %llu: %d fell back: %s\n", static_cast<unsigned long long>(seed),
                        count, reason.c_str());
    }
}

TEST(IncrementalCycles, EditsInsideAFullGridStayLocalAndChangeOnlyTheirBlocks) {
    RoadNetwork network = testing::Grid({.columns = 5, .rows = 5});
    IncrementalCycles cycles;
    cycles.Reset(network);
    ASSERT_EQ(cycles.Count(), 16u);
    // Node 12 is the middle; the road 12-13 parts two blocks.
    network.RemoveRoad(12, 13);
    const int road[] = {12, 13};
    ASSERT_TRUE(cycles.Update(network, road)) << cycles.FallbackReason();
    EXPECT_EQ(cycles.Count(), 15u);
    EXPECT_EQ(cycles.LastChange().removed.size(), 2u);
    EXPECT_EQ(cycles.LastChange().added.size(), 1u);
    // A diagonal across the merged block splits it again into two triangles-and-more.
    network.AddRoad(7, 18);
    const int diagonal[] = {7, 18};
    ASSERT_TRUE(cycles.Update(network, diagonal)) << cycles.FallbackReason();
    EXPECT_EQ(cycles.Cycles().ToVectors(), FindCycles(network).cycles.ToVectors());
    EXPECT_EQ(cycles.Count(), 16u);
}

TEST(IncrementalCycles, EditsAtDeadEndsFallBackAndSayWhy) {
    RoadNetwork network = testing::Grid({.columns = 4, .rows = 4});
    IncrementalCycles cycles;
    cycles.Reset(network);
    // The corner 0 keeps a single road: a dead end.
    network.RemoveRoad(0, 1);
    const int road[] = {0, 1};
    EXPECT_FALSE(cycles.Update(network, road));
    EXPECT_EQ(cycles.FallbackReason(), "a touched node is a dead end");
    EXPECT_EQ(cycles.Cycles().ToVectors(), FindCycles(network).cycles.ToVectors());
    // Putting it back touches a node on a dead-end chain.
    network.AddRoad(0, 1);
    EXPECT_FALSE(cycles.Update(network, road));
    EXPECT_EQ(cycles.FallbackReason(), "a touched node is on a dead-end chain");
    EXPECT_EQ(cycles.Cycles().ToVectors(), FindCycles(network).cycles.ToVectors());
    // Back to a plain grid, edits stay local again.
    network.RemoveRoad(5, 6);
    const int inner[] = {5, 6};
    EXPECT_TRUE(cycles.Update(network, inner)) << cycles.FallbackReason();
}

}  // namespace
}  // namespace korvel
