// The steady headless frame of a generated grid city with 20 bots driving round its blocks:
// the road graph lays n x n nodes, the cells raise their lots and buildings, then the bench
// times whole engine frames (physics, components, render gathering and the headless
// renderer). Microseconds per frame, draw calls per frame, scene objects and the process's
// peak resident memory. A city that costs nothing while it stands still keeps the frame near
// what the bots alone cost, whatever the grid size.
#include <benchmark/benchmark.h>

#include "bench/common/grid_city.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_install.h"

namespace korvel {
namespace {

void BM_GridCityFrame(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    const float spacing = bench::kSpacing;

    RenderServices services;
    Engine engine;
    InstallRendering(engine, services, true);
    InstallPhysics(engine);
    Scene& scene = engine.scene();
    SceneObject& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.placement().SetPosition({nodes * spacing / 2, 40, -60});
    cam.placement().SetEulerAngles({25, 0, 0});
    cam.AddComponent<Camera>().farClipPlane = 1500;
    scene.CreateObject("Sun").AddComponent<Light>();
    GridCityDemo& demo = bench::RaiseGridCity(engine, nodes, state.range(1) != 0, true);

    for (auto _ : state) engine.Frame(1.0f / 60);

    const RenderStats& s = services.renderer->lastStats();
    state.counters["objects"] = static_cast<double>(scene.objectCount());
    state.counters["draws"] = s.drawCalls;
    state.counters["batches"] = s.staticBatches;
    state.counters["items"] = s.itemsDrawn + s.itemsCulled;
    state.counters["buildings"] = demo.buildings;
    state.counters["peak_MB"] = bench::PeakMegabytes();
    if (auto* physics = CurrentPhysicsSystem())
        state.counters["settled"] = static_cast<double>(physics->settledCount());
}
// Arguments: nodes per side, and whether the city is marked static (as the generation marks
// it) or left dynamic (every object gathered and synced every frame), for the ratio.
BENCHMARK(BM_GridCityFrame)
    ->ArgNames({"nodes", "static"})
    ->Args({4, 1})
    ->Args({10, 1})
    ->Args({20, 1})
    ->Args({4, 0})
    ->Args({10, 0})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

}  // namespace
}  // namespace korvel
