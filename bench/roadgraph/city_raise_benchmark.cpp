// Raising the shipped city from its design file in a headless scene, as the game does it:
// CityFromDesign reads the file and raises the network, blocks, buildings, dressing and traffic
// circuits frame by frame under its frame budget. Milliseconds from the first frame to the
// city standing, the frames it took, the longest of those frames, and the process's peak
// resident memory afterwards. A second run with an unlimited budget shows what the budget
// costs in total time.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/component_api.h"
#include "engine/physics/physics_system.h"
#include "roadgraph/city/city_from_design.h"
#include "roadgraph/city/register_city_components.h"

namespace {

using namespace korvel;
using Clock = std::chrono::steady_clock;

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void RaiseShippedCity(benchmark::State& state, float budget) {
    Log::SetConsoleEnabled(false);
    Layers::SetName(8, "Terrain");
    Layers::SetName(9, "Cell");
    Layers::SetName(10, "Road");
    Layers::SetName(11, "Node");
    RegisterCityComponents();
    int frames = 0, buildings = 0;
    double longest = 0;
    for (auto _ : state) {
        Engine engine;
        InstallPhysics(engine);
        auto& graph = engine.scene().CreateObject("Graph").AddComponent<TesmoGraph>();
        auto& city = engine.scene().CreateObject("City").AddComponent<CityFromDesign>();
        city.graph = &graph;
        city.designFile = std::string(KORVEL_ASSETS_DIR) + "/cities/korvel.city.json";
        city.frameBudget = budget;
        frames = 0;
        longest = 0;
        const auto start = Clock::now();
        while (!city.done && !city.refused && frames < 100000) {
            const auto before = Clock::now();
            engine.Frame(1.0f / 60);
            longest = std::max(
                longest, std::chrono::duration<double, std::milli>(Clock::now() - before).count());
            ++frames;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        buildings = city.buildings;
        if (!city.done) state.SkipWithError(city.error.c_str());
    }
    state.counters["frames"] = frames;
    state.counters["longest_frame_ms"] = longest;
    state.counters["buildings"] = buildings;
    state.counters["peak_MB"] = PeakMegabytes();
}

void BM_RaiseShippedCityBudgeted(benchmark::State& state) {
    RaiseShippedCity(state, CityFromDesign{}.frameBudget);
}
void BM_RaiseShippedCityUnlimited(benchmark::State& state) {
    RaiseShippedCity(state, 1e6f);
}
BENCHMARK(BM_RaiseShippedCityBudgeted)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();
BENCHMARK(BM_RaiseShippedCityUnlimited)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
