#include "designer/design_capture.h"

#include <vector>

#include "designer/tesmo_designer.h"
#include "roadgraph/city/graph_design.h"

namespace korvel {

CityDesign CaptureDesign(const TesmoGraph& graph, const TesmoDesigner& designer) {
    CityDesign d = DesignFromGraph(graph);
    d.name = "Designed city";
    // The file holds at most kMaxControlPoints: a longer plotted road keeps an even share of
    // its points, both ends included.
    for (DesignRoad& r : d.roads) {
        const std::size_t n = r.controlPoints.size();
        if (n <= static_cast<std::size_t>(kMaxControlPoints)) continue;
        std::vector<Vector3> kept;
        for (std::size_t i = 0; i < kMaxControlPoints; ++i)
            kept.push_back(r.controlPoints[i * (n - 1) / (kMaxControlPoints - 1)]);
        r.controlPoints = std::move(kept);
    }
    d.generation.roadSegmentLength = designer.roadSegmentLength;
    d.generation.flattenAmount = designer.flattenAmount;
    return d;
}

}  // namespace korvel
