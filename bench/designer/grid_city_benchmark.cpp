// The designer's grid city on a 2000 x 2000 m terrain with 100 m spacing (19 x 19 = 361
// nodes), run headless frame by frame as the sequence lays it: the mean and worst frame
// times of the node and connection phases, the finishing frame (blocks found and every cell
// planned) on its own, and then one full terrain fit to every road (UpdateTerrainToAllPaths).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <vector>

#include "designer/tesmo_designer.h"
#include "engine/component_api.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "roadgraph/city/register_city_components.h"
#include "roadgraph/tesmo_graph.h"

namespace {

using namespace korvel;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void GridCity2000(benchmark::State& state) {
    for (auto _ : state) {
        Layers::SetName(8, "Terrain");
        Layers::SetName(9, "Cell");
        Layers::SetName(10, "Road");
        Layers::SetName(11, "Node");
        RegisterCityComponents();
        Engine engine;
        InstallPhysics(engine);
        SceneObject& ground = engine.scene().CreateObject("Terrain");
        ground.SetLayer(8);
        auto& terrain = ground.AddComponent<TerrainCollider>();
        terrain.resolution = 257;
        terrain.size = {2000, 100, 2000};
        engine.scene().CreateObject("Graph").AddComponent<TesmoGraph>();
        auto& designer = engine.scene().CreateObject("Designer").AddComponent<TesmoDesigner>();
        designer.terr = &terrain;
        designer.spacing = 100;
        designer.nodeScale = 10;
        for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60);
        designer.StartSequence(designer.CreateGridCity(), "CreateGridCity");
        std::vector<double> frames;
        while (designer.showGridProgress && frames.size() < 5000) {
            const auto t0 = Clock::now();
            engine.Frame(1.0f / 60);
            frames.push_back(Ms(Clock::now() - t0));
        }
        if (designer.showGridProgress || frames.empty()) {
            state.SkipWithError("the grid city did not finish");
            return;
        }
        // The last frame ran the finish (blocks and cells); the others one node or position.
        const double finish = frames.back();
        frames.pop_back();
        const auto t0 = Clock::now();
        designer.UpdateTerrainToAllPaths();
        state.counters["fit_ms"] = Ms(Clock::now() - t0);
        state.counters["frames"] = static_cast<double>(frames.size() + 1);
        state.counters["mean_ms"] =
            std::accumulate(frames.begin(), frames.end(), 0.0) / frames.size();
        const auto worst = std::max_element(frames.begin(), frames.end());
        state.counters["worst_ms"] = *worst;
        state.counters["worst_frame"] = static_cast<double>(worst - frames.begin());
        state.counters["finish_ms"] = finish;
        state.counters["nodes"] = designer.graph->masterGraph.Count();
        Layers::ResetNames();
    }
}
BENCHMARK(GridCity2000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
