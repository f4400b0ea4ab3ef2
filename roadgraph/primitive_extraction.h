// The first stage of TesmoMCB.ExtractCells: primitive extraction over a working copy of the
// network. It repeatedly takes the left-most remaining node (smallest x, then smallest z),
// walks the face next to it, and peels off one cycle or one dead-end chain (filament) at a
// time until no road is left. Used by ExtractCells before the filaments are spliced in.
#pragma once

#include "roadgraph/checked_adjacency.h"
#include "roadgraph/node_lists.h"
#include "roadgraph/road_network.h"

namespace korvel {

struct Primitives {
    NodeLists cycles;     // in the order found, each starting at its start node
    NodeLists filaments;  // recorded dead-end chains, from the dead end to where each joins
};

Primitives ExtractPrimitives(const RoadNetwork& network, const CheckedAdjacency& adjacency);

}  // namespace korvel
