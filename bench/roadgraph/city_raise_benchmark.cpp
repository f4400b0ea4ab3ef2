// Raising the shipped city from its design file in a headless scene, as the game does it:
// CityFromDesign reads the file and raises the network, blocks, buildings, dressing and traffic
// circuits frame by frame under its frame budget. Milliseconds from the first frame to the
// city standing, the frames it took, the longest of those frames, and the process's peak
// resident memory afterwards. A second run with an unlimited budget shows what the budget
// costs in total time; a third draws every frame with the headless renderer, as the game does.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/component_api.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_install.h"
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

void RaiseShippedCity(benchmark::State& state, float budget, bool drawn = false) {
    Log::SetConsoleEnabled(false);
    Layers::SetName(8, "Terrain");
    Layers::SetName(9, "Cell");
    Layers::SetName(10, "Road");
    Layers::SetName(11, "Node");
    RegisterCityComponents();
    int frames = 0, buildings = 0, over8 = 0;
    double longest = 0;
    for (auto _ : state) {
        RenderServices services;  // outlives the engine, whose systems use it to the end
        Engine engine;
        if (drawn) {
            // The headless renderer gathers, batches and culls the growing city every frame,
            // as the game's renderer does; a camera over the city sees most of it.
            InstallRendering(engine, services, true);
            SceneObject& cam = engine.scene().CreateObject("Main Camera");
            cam.SetTag("MainCamera");
            cam.placement().SetPosition({0, 250, -450});
            cam.placement().SetEulerAngles({35, 0, 0});
            cam.AddComponent<Camera>().farClipPlane = 2000;
            engine.scene().CreateObject("Sun").AddComponent<Light>();
        }
        InstallPhysics(engine);
        auto& graph = engine.scene().CreateObject("Graph").AddComponent<TesmoGraph>();
        auto& city = engine.scene().CreateObject("City").AddComponent<CityFromDesign>();
        city.graph = &graph;
        city.designFile = std::string(KORVEL_ASSETS_DIR) + "/cities/korvel.city.json";
        city.frameBudget = budget;
        frames = 0;
        over8 = 0;
        longest = 0;
        const auto start = Clock::now();
        while (!city.done && !city.refused && frames < 100000) {
            const auto before = Clock::now();
            engine.Frame(1.0f / 60);
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - before).count();
            longest = std::max(longest, ms);
            over8 += ms > 8;
            ++frames;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        buildings = city.buildings;
        if (!city.done) state.SkipWithError(city.error.c_str());
    }
    state.counters["frames"] = frames;
    state.counters["longest_frame_ms"] = longest;
    state.counters["frames_over_8ms"] = over8;
    state.counters["buildings"] = buildings;
    state.counters["peak_MB"] = PeakMegabytes();
}

void BM_RaiseShippedCityBudgeted(benchmark::State& state) {
    RaiseShippedCity(state, CityFromDesign{}.frameBudget);
}
void BM_RaiseShippedCityUnlimited(benchmark::State& state) {
    RaiseShippedCity(state, 1e6f);
}
// The same with the headless renderer drawing every frame of the raising.
void BM_RaiseShippedCityBudgetedDrawn(benchmark::State& state) {
    RaiseShippedCity(state, CityFromDesign{}.frameBudget, true);
}
BENCHMARK(BM_RaiseShippedCityBudgetedDrawn)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();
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
