/*
 * Builds the flat lists in two passes: the first filters each node's entries and closes its range
 * in `first`, the second numbers the roads, relying on every kept entry having a kept partner at
 * the other end.
 */
#include "roadgraph/checked_adjacency.h"

#include <algorithm>

namespace korvel {

CheckedAdjacency CheckAdjacency(const RoadNetwork& network) {
    const int size = static_cast<int>(network.nodes.size());
    auto lists = [&](int n, int k) {
        const auto& list = network.nodes[n].adjacentNodes;
        return std::find(list.begin(), list.end(), k) != list.end();
    };
    CheckedAdjacency out;
    out.first.assign(size + 1, 0);
    for (int n = 0; n < size; ++n) {
        const int begin = static_cast<int>(out.neighbour.size());
        for (int k : network.nodes[n].adjacentNodes) {
            // The range test has to come before lists(k, n), which indexes the nodes with k.
            if (k < 0 || k >= size || k == n || !lists(k, n)) continue;
            auto listed = out.neighbour.begin() + begin;
            if (std::find(listed, out.neighbour.end(), k) != out.neighbour.end()) continue;
            out.neighbour.push_back(k);
        }
        out.first[n + 1] = static_cast<int>(out.neighbour.size());
    }
    // One id per road, found from its lower-numbered end.
    out.road.assign(out.neighbour.size(), -1);
    for (int n = 0; n < size; ++n) {
        for (int i = out.first[n]; i < out.first[n + 1]; ++i) {
            const int k = out.neighbour[i];
            // The lower end has already numbered this road. A triangle 0, 1, 2 listed in ascending
            // order gets 0-1 = 0, 0-2 = 1, 1-2 = 2.
            if (k < n) continue;
            const int id = out.roadCount++;
            out.road[i] = id;
            for (int j = out.first[k]; j < out.first[k + 1]; ++j) {
                if (out.neighbour[j] == n) {
                    out.road[j] = id;
                    break;
                }
            }
        }
    }
    return out;
}

}  // namespace korvel
