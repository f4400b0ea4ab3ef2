// City design files from any bytes: a refusal naming the file or a design, never a crash, a
// hang or a sanitizer report. A design that is read is written back and read again to the same
// file (the format round-trips), every cell entry is found by its own node names, and a small
// design's network is laid through the road graph's own operations, as the city raising does,
// with every block it closes made of its roads.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/component_api.h"
#include "engine/render/image.h"
#include "roadgraph/city/city_design.h"
#include "roadgraph/tesmo_graph.h"
#include "roadgraph/tesmo_road.h"

using namespace korvel;

namespace {

// Where the design is said to live: a folder holding a small height map, so that a
// "heightMap" of "hills.png" is read and resampled.
std::string designFile;

// Designs with more nodes than this are read and round-tripped but not laid out: laying
// thousands of nodes would make each run too slow to explore anything.
constexpr std::size_t kMostNodesLaid = 48;

void LayNetwork(const CityDesign& design) {
    Engine engine;
    TesmoGraph& graph = engine.scene().CreateObject("Graph").AddComponent<TesmoGraph>();
    std::unordered_map<std::string, TesmoNode*> byName;
    for (const DesignNode& n : design.nodes)
        if (Ref<TesmoNode> node = graph.NewMasterNode(n.position, 1)) byName[n.name] = node.get();
    for (const DesignRoad& r : design.roads) {
        auto a = byName.find(r.a), b = byName.find(r.b);
        if (a == byName.end() || b == byName.end()) continue;
        if (!graph.ConnectNodes(*a->second, *b->second, r.width,
                                design.generation.roadSegmentLength,
                                design.generation.flattenAmount))
            continue;
        if (r.controlPoints.empty() || graph.roads.empty()) continue;
        // As the city raising does: the ends stay at the nodes.
        auto* road = graph.roads.back()->GetComponent<TesmoRoad>();
        if (!road) __builtin_trap();
        List<Vector3> points(r.controlPoints.begin(), r.controlPoints.end());
        if (road->srtNode.get() != a->second) std::reverse(points.begin(), points.end());
        points.front() = road->srtNode->position;
        points.back() = road->dstNode->position;
        road->ReplotRoad(std::move(points));
    }
    // Blocks are walks along the roads, dead-end branches spliced in included.
    const List<NodeCycle> cycles = graph.FindCycles();
    for (const NodeCycle& cycle : cycles)
        for (std::size_t i = 0; i < cycle.size(); ++i)
            if (!TesmoNode::Duplicate(cycle[(i + 1) % cycle.size()]->name, cycle[i]->adjacentNodes))
                __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetConsoleEnabled(false);
    Layers::SetName(8, "Terrain");
    Layers::SetName(9, "Cell");
    Layers::SetName(10, "Road");
    Layers::SetName(11, "Node");
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("korvel-city-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    Image map = Image::Filled(3, 2, {0, 0, 0, 1});
    map.Set(1, 0, {1, 1, 1, 1});
    WritePng((folder / "hills.png").string(), map);
    designFile = (folder / "fuzz.city.json").string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const CityDesignResult read = ReadCityDesignText(text, designFile);
    if (read.ok() == !read.error.empty()) __builtin_trap();  // one or the other
    if (!read.ok()) {
        if (read.error.rfind(designFile + ": /", 0) != 0) __builtin_trap();  // names file, path
        return 0;
    }
    const CityDesign& design = *read.design;
    const nlohmann::json written = WriteCityDesign(design);
    const CityDesignResult again = ReadCityDesignText(written.dump(), designFile);
    if (!again.ok() || WriteCityDesign(*again.design) != written) __builtin_trap();
    for (const DesignCell& cell : design.cells)
        if (FindDesignCell(design, cell.nodes) == nullptr) __builtin_trap();
    if (design.nodes.size() <= kMostNodesLaid) LayNetwork(design);
    return 0;
}
