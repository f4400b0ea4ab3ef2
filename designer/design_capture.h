// The designer's network as a city design (roadgraph/city/city_design.h): every node with its
// name and position, every road with its width and control points, every cell's parameters
// keyed by the names round it, and the generation settings the designer raises roads with.
// What CityFromDesign raises from it stands as the designer shows it. The terrain is left out
// (present = false): its edited heights go with the design separately, exactly as they are.
#pragma once

#include "roadgraph/city/city_design.h"

namespace korvel {

class TesmoDesigner;
class TesmoGraph;

CityDesign CaptureDesign(const TesmoGraph& graph, const TesmoDesigner& designer);

}  // namespace korvel
