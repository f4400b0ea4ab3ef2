// Road networks for the road graph tests: hand-drawn ones from positions and roads, and
// seeded random grids; plus the checks every extraction result must pass.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "roadgraph/node_lists.h"
#include "roadgraph/road_network.h"

namespace korvel::testing {

// Nodes V0, V1, ... at the given (x, z) positions, joined in the order given.
inline RoadNetwork Network(const std::vector<std::pair<float, float>>& positions,
                           const std::vector<std::pair<int, int>>& roads) {
    RoadNetwork network;
    for (auto [x, z] : positions) network.AddNode({x, 0, z});
    for (auto [a, b] : roads) network.AddRoad(a, b);
    return network;
}

struct GridOptions {
    int columns = 3;
    int rows = 3;
    float spacing = 100;
    float removeFraction = 0;  // share of roads left out at random
    float jitter = 0;          // nodes moved up to this share of spacing, each way
    float heightRange = 0;     // node heights drawn from [0, heightRange]
    bool diagonals = false;    // one diagonal road in some cells
    std::uint64_t seed = 1;
};

// Node (i, j) is index i + columns * j at (spacing i, spacing j) before jitter; rows of
// roads are joined bottom row first.
inline RoadNetwork Grid(const GridOptions& o) {
    std::mt19937_64 random(o.seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    RoadNetwork network;
    for (int j = 0; j < o.rows; ++j) {
        for (int i = 0; i < o.columns; ++i) {
            const float dx = o.jitter * o.spacing * (2 * unit(random) - 1);
            const float dz = o.jitter * o.spacing * (2 * unit(random) - 1);
            const float y = o.heightRange * unit(random);
            network.AddNode({o.spacing * i + dx, y, o.spacing * j + dz});
        }
    }
    auto id = [&](int i, int j) { return i + o.columns * j; };
    auto maybe = [&](int a, int b) {
        if (unit(random) >= o.removeFraction) network.AddRoad(a, b);
    };
    for (int j = 0; j < o.rows; ++j) {
        for (int i = 0; i < o.columns; ++i) {
            if (i + 1 < o.columns) maybe(id(i, j), id(i + 1, j));
            if (j + 1 < o.rows) maybe(id(i, j), id(i, j + 1));
            if (o.diagonals && i + 1 < o.columns && j + 1 < o.rows && unit(random) < 0.3f) {
                if (unit(random) < 0.5f) {
                    network.AddRoad(id(i, j), id(i + 1, j + 1));
                } else {
                    network.AddRoad(id(i + 1, j), id(i, j + 1));
                }
            }
        }
    }
    return network;
}

inline bool Joined(const RoadNetwork& network, int a, int b) {
    for (int k : network.nodes[a].adjacentNodes)
        if (k == b) return true;
    return false;
}

// Every cycle is a closed walk along roads that keeps a positive area on its left (seen
// from above, x right and z up), and no road is run in the same direction by two cycles.
inline void ExpectBlocks(const RoadNetwork& network, const NodeLists& cycles) {
    std::set<std::pair<int, int>> directed;
    for (std::size_t c = 0; c < cycles.Count(); ++c) {
        const auto cycle = cycles[c];
        ASSERT_GE(cycle.size(), 3u) << "cycle " << c;
        double twiceArea = 0;
        for (std::size_t i = 0; i < cycle.size(); ++i) {
            const int a = cycle[i];
            const int b = cycle[(i + 1) % cycle.size()];
            EXPECT_TRUE(Joined(network, a, b)) << "cycle " << c << " steps off the roads at " << i;
            EXPECT_TRUE(directed.insert({a, b}).second)
                << "road " << a << "-" << b << " run twice the same way, cycle " << c;
            const Vector3 p = network.nodes[a].position, q = network.nodes[b].position;
            twiceArea += double(p.x) * q.z - double(q.x) * p.z;
        }
        EXPECT_GT(twiceArea, 0) << "cycle " << c << " does not enclose its block on its left";
    }
}

}  // namespace korvel::testing
