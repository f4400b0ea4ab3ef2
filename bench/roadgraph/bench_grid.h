// Grid road networks for the road graph benchmarks: columns x rows nodes 100 m apart, joined
// to their neighbours, with a share of the roads left out at random (seeded).
#pragma once

#include <cstdint>
#include <random>

#include "roadgraph/road_network.h"

namespace korvel::bench {

inline RoadNetwork GridNetwork(int side, float removeFraction, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    RoadNetwork network;
    network.nodes.reserve(static_cast<std::size_t>(side) * side);
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) network.AddNode({100.0f * i, 0, 100.0f * j});
    auto id = [&](int i, int j) { return i + side * j; };
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            if (i + 1 < side && unit(random) >= removeFraction)
                network.AddRoad(id(i, j), id(i + 1, j));
            if (j + 1 < side && unit(random) >= removeFraction)
                network.AddRoad(id(i, j), id(i, j + 1));
        }
    }
    return network;
}

}  // namespace korvel::bench
