// The designer's network as a city design to drive in: the graph's own record (DesignFromGraph)
// with the generation settings the designer raises roads with, and roads longer than the file
// holds thinned to kMaxControlPoints.
// What CityFromDesign raises from it stands as the designer shows it. The terrain is left out
// (present = false): its edited heights go with the design separately, exactly as they are.
#pragma once

#include "roadgraph/city/city_design.h"

namespace korvel {

class TesmoDesigner;
class TesmoGraph;

CityDesign CaptureDesign(const TesmoGraph& graph, const TesmoDesigner& designer);

}  // namespace korvel
