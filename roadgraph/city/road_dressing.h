// What stands along the roads of a raised city: path lights every `lightSpacing` metres on
// alternating sides, stop signs and stop lines at the right-hand side of every road entering a
// junction of three or more roads (when the graph's useStopSigns is on), and street clutter (trees,
// benches, bins, hydrants) on the pavements. The graph's templates (pathLightPrefab,
// stopSignPrefab, clutterObjectsPrefabs) are copied where set; otherwise generated low-poly
// meshes are used, merged per road and material so a city of them stays a few draws. Placing
// is drawn from a random stream seeded per road, so the same network is dressed the same.
#pragma once

#include <cstddef>

#include "roadgraph/city/city_design.h"

namespace korvel {

class TesmoCell;
class TesmoGraph;

inline constexpr const char* kRoadDressingName = "Dressing";
inline constexpr const char* kStopSignsName = "StopSigns";
inline constexpr const char* kParkName = "Park";

// Dresses graph.roads[road] (lights and clutter), or puts up the stop signs of
// graph.masterGraph[node] (nothing for an index out of range or a node of fewer than three
// roads).
void DressRoad(TesmoGraph& graph, std::size_t road, float lightSpacing,
               const DesignGeneration& generation);
void PutUpStopSigns(TesmoGraph& graph, std::size_t node);
// Plants trees in the middle of a block that its lots leave unbuilt (a park under "Park").
void PlantBlock(TesmoCell& cell, float edgeOffset);

}  // namespace korvel
