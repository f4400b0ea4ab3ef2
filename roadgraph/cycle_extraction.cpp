/*
 * Finds the closed cycles of a road network and splices dead-end branches into them, as a short
 * chain of steps over one adjacency.
 */
#include "roadgraph/cycle_extraction.h"

#include "roadgraph/checked_adjacency.h"
#include "roadgraph/filament_splice.h"
#include "roadgraph/primitive_extraction.h"

namespace korvel {

NodeLists TesmoMCB::ExtractCells(const RoadNetwork& newGraph, NodeLists& finalFilaments) {
    const CheckedAdjacency adjacency = CheckAdjacency(newGraph);
    Primitives primitives = ExtractPrimitives(newGraph, adjacency);
    // Changes both lists in place, so they may be moved out only afterwards.
    SpliceFilaments(newGraph, adjacency, primitives.cycles, primitives.filaments);
    finalFilaments = std::move(primitives.filaments);
    return std::move(primitives.cycles);
}

CycleSet FindCycles(const RoadNetwork& graph) {
    CycleSet result;
    result.cycles = TesmoMCB::ExtractCells(graph, result.filaments);
    return result;
}

}  // namespace korvel
