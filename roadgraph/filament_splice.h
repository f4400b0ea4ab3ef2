// The second stage of TesmoMCB.ExtractCells: dead-end branches that hang into a block are
// spliced into the block's node list, so that its boundary runs out along the cul-de-sac
// and back. Works on the network's own positions and neighbour lists.
#pragma once

#include "roadgraph/checked_adjacency.h"
#include "roadgraph/node_lists.h"
#include "roadgraph/road_network.h"

namespace korvel {

// The neighbour of fwd reached by the sharpest left turn when coming from src, or -1 (with
// the log line "No Counter ClockWise Found for " + fwd's name) when fwd is a dead end.
int GetLeftMost(const RoadNetwork& network, const CheckedAdjacency& adjacency, int src, int fwd);

// Rewrites cycles with the filaments spliced in; the filaments used are removed from
// filaments, the others stay in their order.
void SpliceFilaments(const RoadNetwork& network, const CheckedAdjacency& adjacency,
                     NodeLists& cycles, NodeLists& filaments);

}  // namespace korvel
