// The neighbour lists of a RoadNetwork as the cycle extraction reads them: flat, with an id
// for every road, and without entries it cannot use (an index that is not a node, a node
// listing itself, a repeat, a one-sided entry). The road graph never produces those; a
// hand-built network that does gets them ignored instead of read out of range.
#pragma once

#include <vector>

#include "roadgraph/road_network.h"

namespace korvel {

struct CheckedAdjacency {
    // Node n's neighbours are neighbour[first[n] .. first[n + 1]), in the network's order;
    // road[i] is the id (0 .. roadCount - 1) of the road to neighbour[i], the same id from
    // both of its ends.
    std::vector<int> first;
    std::vector<int> neighbour;
    std::vector<int> road;
    int roadCount = 0;

    int Degree(int n) const { return first[n + 1] - first[n]; }
};

CheckedAdjacency CheckAdjacency(const RoadNetwork& network);

}  // namespace korvel
