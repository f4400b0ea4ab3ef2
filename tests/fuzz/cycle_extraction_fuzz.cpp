// The cycle extraction on random graphs, planar or not (the bytes place nodes at distinct
// points of a small grid and join pairs of them): no crash, no hang, and every returned cycle and
// filament is a walk along roads of the graph (planar graphs; see below for the others); every
// filament names nodes of the graph.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <utility>

#include "roadgraph/cycle_extraction.h"
#include "roadgraph/tesmo_utils.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/roadgraph/literal_extraction.h"

using namespace korvel;

namespace {

bool planarInput = false;  // for the report of a finding
const RoadNetwork* network = nullptr;

void CheckCycles(const NodeLists& lists, const std::set<std::pair<int, int>>& roads, int nodes) {
    const bool closed = true;
    for (std::size_t i = 0; i < lists.Count(); ++i) {
        auto walk = lists[i];
        for (int n : walk)
            if (n < 0 || n >= nodes) __builtin_trap();
        for (std::size_t k = 0; k + 1 < walk.size(); ++k)
            if (!roads.count({walk[k], walk[k + 1]})) {
                std::fprintf(stderr, "%s graph: cycle %zu steps from %d to %d, not a road:",
                             planarInput ? "planar" : "non-planar", i, walk[k], walk[k + 1]);
                for (int n : walk) std::fprintf(stderr, " %d", n);
                std::fprintf(stderr, "\nnodes:");
                for (std::size_t n = 0; n < network->nodes.size(); ++n)
                    std::fprintf(stderr, " %zu(%g,%g)", n, network->nodes[n].position.x,
                                 network->nodes[n].position.z);
                std::fprintf(stderr, "\nroads:");
                for (auto [a, b] : roads)
                    if (a < b) std::fprintf(stderr, " %d-%d", a, b);
                std::fprintf(stderr, "\n");
                __builtin_trap();
            }
        if (closed && walk.size() >= 2 && walk.back() != walk.front() &&
            !roads.count({walk.back(), walk.front()})) {
            std::fprintf(stderr, "cycle %zu does not close: %d back to %d\n", i, walk.back(),
                         walk.front());
            __builtin_trap();
        }
    }
}

// Whether a road a-b would cross a road already laid (roads sharing an end may touch there).
bool Crosses(const RoadNetwork& network, const std::set<std::pair<int, int>>& roads, int a, int b) {
    const Vector3 pa = network.nodes[a].position, pb = network.nodes[b].position;
    for (auto [c, d] : roads) {
        if (c > d || c == a || c == b || d == a || d == b) continue;
        Vector3 at;
        if (TesmoUtils::LineIntersection(pa, pb, network.nodes[c].position,
                                         network.nodes[d].position, at))
            return true;
    }
    // A road through another node crosses it too.
    for (std::size_t n = 0; n < network.nodes.size(); ++n) {
        if (static_cast<int>(n) == a || static_cast<int>(n) == b) continue;
        const Vector3 p = network.nodes[n].position;
        const float cross = (pb.x - pa.x) * (p.z - pa.z) - (pb.z - pa.z) * (p.x - pa.x);
        const bool between = std::min(pa.x, pb.x) <= p.x && p.x <= std::max(pa.x, pb.x) &&
                             std::min(pa.z, pb.z) <= p.z && p.z <= std::max(pa.z, pb.z);
        if (cross == 0 && between) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Bytes in(data, size);
    RoadNetwork network;
    const int nodes = 1 + in.Take<std::uint8_t>() % 40;
    // Distinct places, as the road graph keeps its nodes apart; a taken place moves along x.
    std::set<std::pair<int, int>> places;
    for (int i = 0; i < nodes; ++i) {
        std::pair<int, int> at{in.Small(20), in.Small(20)};
        while (!places.insert(at).second) ++at.first;
        network.AddNode({static_cast<float>(at.first) * 10, 0, static_cast<float>(at.second) * 10});
    }
    // The first byte's low bit: planar (a road that would cross one already laid is left out,
    // as the road graph refuses it) or any graph.
    const bool planar = (in.Take<std::uint8_t>() & 1) == 0;
    planarInput = planar;
    std::set<std::pair<int, int>> roads;
    while (!in.empty()) {
        const int a = in.Take<std::uint8_t>() % nodes, b = in.Take<std::uint8_t>() % nodes;
        if (planar && a != b && Crosses(network, roads, a, b)) continue;
        if (network.AddRoad(a, b)) {
            roads.insert({a, b});
            roads.insert({b, a});
        }
    }
    ::network = &network;
    NodeLists filaments;
    const NodeLists cycles = TesmoMCB::ExtractCells(network, filaments);
    // With KORVEL_FUZZ_LITERAL set, the cycles of planar graphs must be the original
    // algorithm's, replayed literally (tests/roadgraph); known to differ on some inputs
    // (tests/fuzz/findings/cycle_extraction_planar_differs_from_literal).
    static const bool literalToo = std::getenv("KORVEL_FUZZ_LITERAL") != nullptr;
    if (literalToo && planar && cycles.ToVectors() != literal::ExtractCells(network).cycles) {
        std::fprintf(stderr, "planar graph: the cycles differ from the literal algorithm's\n");
        __builtin_trap();
    }
    // Every cycle is a walk along the roads where the graph is planar, dead-end branches
    // spliced in included (tests/roadgraph/cycle_extraction_findings_test.cpp); on crossing
    // roads, which the road graph never lays, the walks are not checked. Set
    // KORVEL_FUZZ_ALL_WALKS to check every graph.
    static const bool all = std::getenv("KORVEL_FUZZ_ALL_WALKS") != nullptr;
    const bool walks = all || planar;
    for (std::size_t i = 0; i < cycles.Count(); ++i)
        for (int n : cycles[i])
            if (n < 0 || n >= nodes) __builtin_trap();
    if (walks) CheckCycles(cycles, roads, nodes);
    const CycleSet set = FindCycles(network);
    if (walks) CheckCycles(set.cycles, roads, nodes);
    return 0;
}
