// The designer's grid city on a 2000 x 2000 m terrain with 100 m spacing (19 x 19 = 361
// nodes), run headless frame by frame as the sequence lays it: the mean and worst frame
// times until the progress label goes (the finish, blocks found and every cell built, in
// them), the last of those frames on its own, then the frames in which the cells raise
// their buildings, and one full terrain fit to every road (UpdateTerrainToAllPaths). The
// argument is the finish's budget in milliseconds a frame: 0 builds every cell in one frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <vector>

#include "bench/designer/designer_on_terrain.h"
#include "designer/tesmo_designer.h"
#include "engine/component_api.h"
#include "engine/physics/physics_system.h"
#include "roadgraph/city/tesmo_cell.h"
#include "roadgraph/tesmo_graph.h"

namespace {

using namespace korvel;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

bool Busy(const TesmoGraph& graph) {
    for (const Ref<GraphCell>& c : graph.cells)
        if (const auto* cell = dynamic_cast<const TesmoCell*>(c.get()); cell && cell->processing())
            return true;
    return false;
}

void GridCity2000(benchmark::State& state) {
    for (auto _ : state) {
        bench::PrepareDesignerLayers();
        Engine engine;
        InstallPhysics(engine);
        TesmoDesigner& designer = bench::DesignerOnTerrain(engine, 2000, 257);
        for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60);
        designer.gridFinishBudgetMs = static_cast<double>(state.range(0));
        designer.StartSequence(designer.CreateGridCity(), "CreateGridCity");
        std::vector<double> frames;
        std::size_t firstFinishFrame = 0;  // the first frame that found the blocks
        while (designer.showGridProgress && frames.size() < 5000) {
            const bool before = designer.graph->cells.empty();
            const auto t0 = Clock::now();
            engine.Frame(1.0f / 60);
            frames.push_back(Ms(Clock::now() - t0));
            if (before && !designer.graph->cells.empty()) firstFinishFrame = frames.size() - 1;
        }
        if (designer.showGridProgress || frames.empty()) {
            state.SkipWithError("the grid city did not finish");
            return;
        }
        const double finish = frames.back();
        std::vector<double> raising;
        while (Busy(*designer.graph) && raising.size() < 20000) {
            const auto t0 = Clock::now();
            engine.Frame(1.0f / 60);
            raising.push_back(Ms(Clock::now() - t0));
        }
        if (Busy(*designer.graph)) {
            state.SkipWithError("the cells did not finish raising their buildings");
            return;
        }
        // The frames of the finished city, for what a frame costs without any of this work.
        double idle = 0;
        for (int i = 0; i < 30; ++i) {
            const auto t0 = Clock::now();
            engine.Frame(1.0f / 60);
            idle += Ms(Clock::now() - t0) / 30;
        }
        state.counters["idle_mean_ms"] = idle;
        if (!raising.empty()) {
            state.counters["raise_frames"] = static_cast<double>(raising.size());
            state.counters["raise_mean_ms"] =
                std::accumulate(raising.begin(), raising.end(), 0.0) / raising.size();
            state.counters["raise_worst_ms"] = *std::max_element(raising.begin(), raising.end());
        }
        const auto t0 = Clock::now();
        designer.UpdateTerrainToAllPaths();
        state.counters["fit_ms"] = Ms(Clock::now() - t0);
        state.counters["frames"] = static_cast<double>(frames.size());
        state.counters["mean_ms"] =
            std::accumulate(frames.begin(), frames.end(), 0.0) / frames.size();
        const auto worst = std::max_element(frames.begin(), frames.end());
        state.counters["worst_ms"] = *worst;
        state.counters["worst_frame"] = static_cast<double>(worst - frames.begin());
        state.counters["last_ms"] = finish;
        // The nodes and roads alone, and the finish alone (the city grows in these frames).
        state.counters["lay_worst_ms"] =
            *std::max_element(frames.begin(), frames.begin() + firstFinishFrame);
        state.counters["finish_frames"] = static_cast<double>(frames.size() - firstFinishFrame);
        state.counters["finish_worst_ms"] =
            *std::max_element(frames.begin() + firstFinishFrame, frames.end());
        state.counters["nodes"] = designer.graph->masterGraph.Count();
        Layers::ResetNames();
    }
}
BENCHMARK(GridCity2000)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
