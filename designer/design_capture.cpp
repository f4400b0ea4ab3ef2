#include "designer/design_capture.h"

#include <algorithm>

#include "designer/tesmo_designer.h"
#include "roadgraph/city/tesmo_cell.h"
#include "roadgraph/tesmo_graph.h"

namespace korvel {

CityDesign CaptureDesign(const TesmoGraph& graph, const TesmoDesigner& designer) {
    CityDesign d;
    d.name = "Designed city";
    for (const Ref<TesmoNode>& n : graph.masterGraph)
        if (n) d.nodes.push_back({n->name, n->position});
    for (const Ref<SceneObject>& o : graph.roads) {
        const TesmoRoad* road = o ? o->GetComponent<TesmoRoad>() : nullptr;
        if (!road || !road->srtNode || !road->dstNode) continue;
        DesignRoad r;
        r.a = road->srtNode->name;
        r.b = road->dstNode->name;
        r.width = road->roadWidth;
        // The file holds at most kMaxControlPoints: a longer plotted road keeps an even share
        // of its points, both ends included.
        const std::size_t n = road->cpPoints.size();
        if (n >= 2) {
            const std::size_t kept = std::min<std::size_t>(n, kMaxControlPoints);
            for (std::size_t i = 0; i < kept; ++i)
                r.controlPoints.push_back(road->cpPoints[i * (n - 1) / (kept - 1)]);
        }
        d.roads.push_back(std::move(r));
    }
    for (const Ref<GraphCell>& c : graph.cells) {
        const auto* cell = dynamic_cast<const TesmoCell*>(c.get());
        if (!cell) continue;
        DesignCell entry;
        for (const Ref<TesmoNode>& n : cell->cycleNodes)
            if (n) entry.nodes.push_back(n->name);
        entry.parameters = cell->Parameters();
        entry.lotsUseRoadHeight = cell->lotsUseRoadHeight;
        d.cells.push_back(std::move(entry));
    }
    d.generation.lotDeviance = graph.lotDeviance;
    d.generation.edgeOffset = graph.edgeOffset;
    d.generation.useStopSigns = graph.useStopSigns;
    d.generation.roadSegmentLength = designer.roadSegmentLength;
    d.generation.flattenAmount = designer.flattenAmount;
    return d;
}

}  // namespace korvel
