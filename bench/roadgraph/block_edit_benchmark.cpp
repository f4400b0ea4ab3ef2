// One edit in a 100 x 100 grid network and the blocks' update after it: a road added (a
// diagonal across a block), a node moved 10 m, a road taken away, each undone in the next
// edit. Measured twice: on plain data (IncrementalCycles::Update against a full FindCycles),
// and on the road graph in a scene (the graph's operation, then FindCycles and UpdateCells as
// the designer calls them, against the whole-network search and cell comparison). The
// manual time is the search and cell update of one edit; the graph's own operation (its
// crossing scan over every road) is the counter op_ms. Prints the ratios at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/roadgraph/bench_grid.h"
#include "engine/component_api.h"
#include "roadgraph/cycle_extraction.h"
#include "roadgraph/incremental_cycles.h"
#include "roadgraph/tesmo_graph.h"

namespace {

using namespace korvel;
using Clock = std::chrono::steady_clock;

constexpr int kSide = 100;
constexpr const char* kEdits[] = {"connect", "move", "destroy"};

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

int Id(int i, int j) {
    return i + kSide * j;
}

// The edit and its undoing on plain data; both return the nodes touched.
std::vector<int> Edit(RoadNetwork& n, int kind, bool undo) {
    const int a = Id(50, 50), b = Id(51, 51), c = Id(51, 50);
    switch (kind) {
        case 0:
            if (undo) {
                n.RemoveRoad(a, b);
            } else {
                n.AddRoad(a, b);
            }
            return {a, b};
        case 1: {
            n.nodes[a].position.x += undo ? -10.0f : 10.0f;
            std::vector<int> touched{a};
            for (int k : n.nodes[a].adjacentNodes) touched.push_back(k);
            return touched;
        }
        default:
            if (undo) {
                n.AddRoad(a, c);
            } else {
                n.RemoveRoad(a, c);
            }
            return {a, c};
    }
}

void PlainFull(benchmark::State& state) {
    RoadNetwork network = bench::GridNetwork(kSide, 0, 1);
    bool undo = false;
    for (auto _ : state) {
        Edit(network, static_cast<int>(state.range(0)), undo);
        undo = !undo;
        const auto t0 = Clock::now();
        CycleSet s = FindCycles(network);
        benchmark::DoNotOptimize(s.cycles.Count());
        state.SetIterationTime(Seconds(Clock::now() - t0));
    }
}

void PlainIncremental(benchmark::State& state) {
    RoadNetwork network = bench::GridNetwork(kSide, 0, 1);
    IncrementalCycles cycles;
    cycles.Reset(network);
    bool undo = false;
    int local = 0, edits = 0;
    for (auto _ : state) {
        const std::vector<int> touched = Edit(network, static_cast<int>(state.range(0)), undo);
        undo = !undo;
        const auto t0 = Clock::now();
        local += cycles.Update(network, touched);
        state.SetIterationTime(Seconds(Clock::now() - t0));
        ++edits;
    }
    if (local != edits) state.SkipWithError(("fell back: " + cycles.FallbackReason()).c_str());
}

// The graph in a scene, built by its own operations (a crossing scan per road: slow, once).
struct GraphScene {
    GraphScene() {
        Log::SetConsoleEnabled(false);
        graph = &engine.scene().CreateObject("Graph").AddComponent<TesmoGraph>();
        for (int j = 0; j < kSide; ++j)
            for (int i = 0; i < kSide; ++i) graph->NewMasterNode({100.0f * i, 0, 100.0f * j}, 1);
        for (int j = 0; j < kSide; ++j)
            for (int i = 0; i < kSide; ++i) {
                if (i + 1 < kSide) Connect(Id(i, j), Id(i + 1, j));
                if (j + 1 < kSide) Connect(Id(i, j), Id(i, j + 1));
            }
        graph->UpdateCells(graph->FindCycles());
    }
    bool Connect(int a, int b) {
        return graph->ConnectNodes(*graph->masterGraph[a], *graph->masterGraph[b], 10, 6, 12);
    }
    bool Edit(int kind, bool undo) {
        TesmoNode& a = *graph->masterGraph[Id(50, 50)];
        TesmoNode& b = *graph->masterGraph[Id(51, 51)];
        TesmoNode& c = *graph->masterGraph[Id(51, 50)];
        switch (kind) {
            case 0:
                if (undo) {
                    graph->DestroyRoad(TesmoEdge::NameOf(a, b));
                    return true;
                }
                return Connect(Id(50, 50), Id(51, 51));
            case 1: {
                Ref<TesmoNode> node = a;
                return graph->MovedNode(node, a.position + Vector3(undo ? -10.0f : 10.0f, 0, 0));
            }
            default:
                if (undo) return Connect(Id(50, 50), Id(51, 50));
                graph->DestroyRoad(TesmoEdge::NameOf(a, c));
                return true;
        }
    }
    Engine engine;
    TesmoGraph* graph = nullptr;
    bool undo[3] = {false, false, false};
};

GraphScene& Scene() {
    static GraphScene scene;
    return scene;
}

// Today's path: the network built afresh by names, every block walked, every cell compared.
void WholeSearch(TesmoGraph& graph) {
    const CycleSet found = FindCycles(graph.Network());
    List<NodeCycle> cycles;
    for (std::size_t c = 0; c < found.cycles.Count(); ++c) {
        NodeCycle cycle;
        for (int i : found.cycles[c]) cycle.push_back(graph.masterGraph[i]);
        cycles.push_back(std::move(cycle));
    }
    graph.UpdateCells(cycles);
}

void GraphEdit(benchmark::State& state, bool incremental) {
    GraphScene& scene = Scene();
    const int kind = static_cast<int>(state.range(0));
    // A run may end between an edit and its undoing; the next one goes on from there.
    bool& undo = scene.undo[kind];
    double op = 0;
    int local = 0, edits = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!scene.Edit(kind, undo)) {
            state.SkipWithError("the graph refused the edit");
            return;
        }
        undo = !undo;
        const auto t1 = Clock::now();
        if (incremental) {
            scene.graph->UpdateCells(scene.graph->FindCycles());
            local += scene.graph->LastSearchStayedLocal();
        } else {
            WholeSearch(*scene.graph);
        }
        const auto t2 = Clock::now();
        op += Seconds(t1 - t0);
        ++edits;
        state.SetIterationTime(Seconds(t2 - t1));
    }
    state.counters["op_ms"] = 1e3 * op / edits;
    if (incremental && local != edits)
        state.SkipWithError(("fell back: " + scene.graph->LastSearchFallback()).c_str());
}

class RecordingReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> ms;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0 && !r.error_occurred)
                ms[r.run_name.function_name + "/" + r.run_name.args] =
                    r.GetAdjustedRealTime();  // in the benchmark's unit, milliseconds
        for (const Run& r : runs)
            if (r.error_occurred) errors.push_back(r.benchmark_name() + ": " + r.error_message);
    }
    std::vector<std::string> errors;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int kind = 0; kind < 3; ++kind) {
        for (benchmark::internal::Benchmark* b :
             {benchmark::RegisterBenchmark("plain_full", PlainFull),
              benchmark::RegisterBenchmark("plain_incremental", PlainIncremental),
              benchmark::RegisterBenchmark("graph_full",
                                           [](benchmark::State& s) { GraphEdit(s, false); }),
              benchmark::RegisterBenchmark("graph_incremental",
                                           [](benchmark::State& s) { GraphEdit(s, true); })})
            b->Arg(kind)->Unit(benchmark::kMillisecond)->UseManualTime();
    }
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-8s %12s %12s %8s %12s %12s %8s\n", "edit", "full ms", "local ms", "ratio",
                "graph full", "graph local", "ratio");
    for (int kind = 0; kind < 3; ++kind) {
        auto get = [&](const char* name) {
            auto it = reporter.ms.find(std::string(name) + "/" + std::to_string(kind));
            return it == reporter.ms.end() ? NAN : it->second;
        };
        const double pf = get("plain_full"), pi = get("plain_incremental");
        const double gf = get("graph_full"), gi = get("graph_incremental");
        std::printf("%-8s %12.4f %12.4f %7.1fx %12.4f %12.4f %7.1fx\n", kEdits[kind], pf, pi,
                    pf / pi, gf, gi, gf / gi);
    }
    benchmark::Shutdown();
    for (const std::string& e : reporter.errors) std::fprintf(stderr, "error: %s\n", e.c_str());
    return reporter.errors.empty() ? 0 : 1;
}
