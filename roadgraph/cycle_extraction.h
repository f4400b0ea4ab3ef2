// The city blocks of a road network. TesmoMCB.ExtractCells finds the closed cycles of the
// planar road graph by primitive extraction and splices into each block the dead-end
// branches that hang into it; the road graph's FindCycles runs it after every change of the
// network and builds one cell per cycle. The network it reads is never changed.
#pragma once

#include "roadgraph/node_lists.h"
#include "roadgraph/road_network.h"

namespace korvel {

namespace TesmoMCB {
// Cycles in the order found, each a list of indices into newGraph.nodes starting at its start
// node (the left-most node when it was found). finalFilaments receives the dead-end chains
// that were not spliced into a block, each from its dead end to the node where it joins.
NodeLists ExtractCells(const RoadNetwork& newGraph, NodeLists& finalFilaments);
}  // namespace TesmoMCB

struct CycleSet {
    NodeLists cycles;
    NodeLists filaments;
};

// TesmoGraph.FindCycles on plain data: the cycles and the filaments left over.
CycleSet FindCycles(const RoadNetwork& graph);

}  // namespace korvel
