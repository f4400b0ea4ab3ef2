// The road graph as a city design and back, for saving, loading and undoing in the designer.
// DesignFromGraph records the network exactly: nodes in creation order with their names and
// neighbour order, roads in creation order with their ends as the graph keeps them, widths and
// control points (left out where they are the straight road ConnectNodes makes), each cell's
// boundary and parameters, and the graph's next node number. RebuildGraphFromDesign raises it
// again through the graph's own operations (NewMasterNode, ConnectNodes, ReplotRoad,
// FindCycles, UpdateCells), so every refusal rule of the graph still holds.
#pragma once

#include <string>

#include "roadgraph/city/city_design.h"

namespace korvel {

class TesmoGraph;

// Whether two cells' own parameters are the same (the graph's lot settings aside).
bool SameCellParameters(const CellParameters& a, const CellParameters& b);

// The network, the cells and the graph's lot settings; the terrain is left out (present false).
CityDesign DesignFromGraph(const TesmoGraph& graph);

// Clears the graph and raises the design's network and cells in it. Node names of the form
// "V" + number keep their names; others are named in order as new nodes. When the graph
// refuses a node or a road (as ReconnectNodes does: not for the rules only new edits keep),
// `error` names it and false is returned: the graph then holds
// what was raised so far, and the caller puts its own state back.
// keepCells: a cell whose block comes back unchanged (the same nodes in order at the same
// places, the same parameters) is kept as it stands instead of being made again; leave it off
// when the ground under the cells changed.
bool RebuildGraphFromDesign(TesmoGraph& graph, const CityDesign& design, float nodeScale,
                            std::string& error, bool keepCells = false);

}  // namespace korvel
