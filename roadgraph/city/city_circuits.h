// Traffic circuits from a road network: closed routes in the right-hand lane of the roads,
// turning through the junctions. Each block gets a loop round it (clockwise seen from above,
// the block on the driver's right, so every turn is a right turn); longer tours run round
// groups of blocks and round the whole city, along the roads that bound the group.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "engine/math/vector3.h"

namespace korvel {

struct CircuitNetwork {
    std::vector<Vector3> nodes;  // node positions
    std::vector<std::vector<int>>
        blocks;  // node indices round each block, counter-clockwise from above
    std::map<std::pair<int, int>, float> width;  // road width by (smaller, larger) node index
    float Width(int a, int b) const;
};

struct TrafficCircuit {
    std::vector<Vector3> points;  // in driving order; the last leads back to the first
    bool tour = false;            // round several blocks
};

// The right-hand lane's points round a closed chain of nodes run clockwise (the enclosed area
// on the right): two points per road, `cornerClearance` metres plus half the crossing road's
// width short of each node, a quarter of the road's width right of its centre line.
std::vector<Vector3> LaneLoop(const CircuitNetwork& network, const std::vector<int>& clockwise);

// The loops round every block, then the tours: round each block with its neighbours (every
// `tourEvery`-th block) and round the whole network. With `bothWays` every block also gets the
// loop the other way round (in the lane away from it, turning left at the corners), so the
// traffic meets the player from both sides on every road.
std::vector<TrafficCircuit> CityCircuits(const CircuitNetwork& network, int tourEvery = 5,
                                         bool bothWays = false);

// The clockwise boundary of the union of some blocks (indices into network.blocks), or empty
// when it does not close into one simple chain.
std::vector<int> UnionBoundary(const CircuitNetwork& network, const std::vector<int>& blocks);

}  // namespace korvel
