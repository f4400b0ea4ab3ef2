// Undo and redo on the designer's grid city: the network raised again from its recorded state
// through the graph's operations. A 1000 x 1000 m terrain (9 x 9 = 81 nodes) and a 2000 x 2000
// m one (19 x 19 = 361 nodes), both with 100 m spacing: the time of recording one edit as a
// step (with the autosave written), of undoing one node move on the whole grid, of redoing it,
// and of redoing the whole grid city from an empty terrain.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "bench/designer/designer_on_terrain.h"
#include "designer/design_files.h"
#include "designer/tesmo_designer.h"
#include "engine/component_api.h"
#include "engine/physics/physics_system.h"
#include "roadgraph/tesmo_graph.h"

namespace {

using namespace korvel;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

void GridUndo(benchmark::State& state) {
    const float size = static_cast<float>(state.range(0));
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "korvel-undo-bench";
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        bench::PrepareDesignerLayers();
        Engine engine;
        InstallPhysics(engine);
        TesmoDesigner& designer = bench::DesignerOnTerrain(engine, size, 129);
        designer.designFolder = folder.string();
        for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60);
        designer.StartSequence(designer.CreateGridCity(), "CreateGridCity");
        // The grid is one step once its last cell has raised its buildings.
        for (int i = 0; i < 5000 && designer.history().undoCount() == 0; ++i)
            engine.Frame(1.0f / 60);
        TesmoGraph& g = *designer.graph;
        if (designer.showGridProgress || designer.history().undoCount() != 1) {
            state.SkipWithError("the grid city did not finish as one step");
            return;
        }
        Ref<TesmoNode> moved = g.masterGraph[g.masterGraph.Count() / 2];
        if (!g.MovedNode(moved, moved->position + Vector3(10, 0, 10))) {
            state.SkipWithError("the move was refused");
            return;
        }
        auto t = Clock::now();
        designer.CommitStep();
        state.counters["record_ms"] = Ms(t);
        // Of which the autosave: the design with the terrain, written durably.
        t = Clock::now();
        std::string error;
        WriteDesignFile(folder / "timed.city.json", designer.CurrentDesign(true), error);
        state.counters["autosave_ms"] = Ms(t);
        t = Clock::now();
        const std::string text = WriteCityDesign(designer.CurrentDesign(true)).dump(1);
        state.counters["autosave_text_ms"] = Ms(t);
        t = Clock::now();
        designer.UndoStep();
        state.counters["undo_move_ms"] = Ms(t);
        t = Clock::now();
        designer.RedoStep();
        state.counters["redo_move_ms"] = Ms(t);
        designer.UndoStep();
        designer.UndoStep();  // the grid city: an empty terrain
        t = Clock::now();
        designer.RedoStep();
        state.counters["redo_grid_ms"] = Ms(t);
        state.counters["nodes"] = g.masterGraph.Count();
        state.counters["cells"] = g.cells.Count();
        Layers::ResetNames();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(GridUndo)->Arg(1000)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
