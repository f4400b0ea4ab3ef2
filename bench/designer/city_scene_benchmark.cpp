// The 10 x 10 grid city in a headless scene: the road graph's own operations lay 11 x 11
// nodes and their roads (with ribbons and crossings), then the blocks are found and every
// cell raises its lots and buildings as scene objects with renderers and colliders, frame by
// frame until the last one is done. Milliseconds for the cells from finding the blocks to the
// last building, and the frames it took.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/component_api.h"
#include "engine/physics/physics_system.h"
#include "roadgraph/city/register_city_components.h"
#include "roadgraph/city/tesmo_cell.h"
#include "roadgraph/tesmo_graph.h"

namespace {

using namespace korvel;

constexpr int kNodes = 11;  // per side: 10 x 10 blocks
constexpr float kSpacing = 120.0f;
constexpr float kRoadWidth = 24.0f;

void Grid(TesmoGraph& graph) {
    std::vector<TesmoNode*> nodes;
    for (int r = 0; r < kNodes; ++r)
        for (int c = 0; c < kNodes; ++c)
            nodes.push_back(graph.NewMasterNode({c * kSpacing, 0, r * kSpacing}, 1).get());
    for (int r = 0; r < kNodes; ++r)
        for (int c = 0; c < kNodes; ++c) {
            if (c + 1 < kNodes)
                graph.ConnectNodes(*nodes[r * kNodes + c], *nodes[r * kNodes + c + 1], kRoadWidth,
                                   6, 12);
            if (r + 1 < kNodes)
                graph.ConnectNodes(*nodes[r * kNodes + c], *nodes[(r + 1) * kNodes + c], kRoadWidth,
                                   6, 12);
        }
}

bool AnyProcessing(const TesmoGraph& graph) {
    for (const Ref<GraphCell>& c : graph.cells)
        if (auto* cell = dynamic_cast<TesmoCell*>(c.get()); cell && cell->processing()) return true;
    return false;
}

void BM_GridCityScene10x10(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Layers::SetName(8, "Terrain");
    Layers::SetName(9, "Cell");
    Layers::SetName(10, "Road");
    Layers::SetName(11, "Node");
    RegisterCityComponents();
    int frames = 0;
    long buildings = 0;
    for (auto _ : state) {
        Engine engine;
        InstallPhysics(engine);
        TesmoGraph& graph = engine.scene().CreateObject("Graph").AddComponent<TesmoGraph>();
        Grid(graph);
        const auto start = std::chrono::steady_clock::now();
        graph.UpdateCells(graph.FindCycles());
        frames = 0;
        while (AnyProcessing(graph) && frames < 10000) {
            engine.Frame(1.0f / 60);
            ++frames;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        buildings = 0;
        for (const Ref<GraphCell>& c : graph.cells)
            if (auto* cell = dynamic_cast<TesmoCell*>(c.get()))
                buildings += cell->buildings.Count();
    }
    state.counters["cells"] = 100;
    state.counters["frames"] = frames;
    state.counters["buildings"] = static_cast<double>(buildings);
}
BENCHMARK(BM_GridCityScene10x10)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
