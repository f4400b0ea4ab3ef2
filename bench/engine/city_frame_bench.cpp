// The steady headless frame of a generated grid city with 20 bots driving round its blocks:
// the road graph lays n x n nodes, the cells raise their lots and buildings, then the bench
// times whole engine frames (physics, components, render gathering and the headless
// renderer). Microseconds per frame, draw calls per frame, scene objects and the process's
// peak resident memory. A city that costs nothing while it stands still keeps the frame near
// what the bots alone cost, whatever the grid size.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "app/korvel_app.h"
#include "app/sample/grid_city_demo.h"
#include "engine/component_api.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mark_static.h"
#include "engine/render/mesh_holder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_install.h"
#include "packages/vehicle/vehicle_controller.h"
#include "packages/waypoints/waypoint_circuit.h"
#include "packages/waypoints/waypoint_follower.h"
#include "roadgraph/tesmo_graph.h"

namespace korvel {
namespace {

constexpr int kBots = 20;

double PeakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// A loop round the block whose lower left node is (c, r), on the right-hand side of the road.
SceneObject& BlockLoop(Scene& scene, int c, int r, float spacing, int index) {
    SceneObject& o = scene.CreateObject("Loop" + std::to_string(index));
    WaypointCircuit& circuit = o.AddComponent<WaypointCircuit>();
    const float inset = 6;
    const Vector3 base{c * spacing, 0.5f, r * spacing};
    const Vector3 corners[] = {{inset, 0, inset},
                               {inset, 0, spacing - inset},
                               {spacing - inset, 0, spacing - inset},
                               {spacing - inset, 0, inset}};
    for (int i = 0; i < 4; ++i) {
        SceneObject& w = scene.CreateObject("W" + std::to_string(i), &o);
        w.placement().SetPosition(base + corners[i]);
        circuit.waypoints.push_back(&w);
    }
    return o;
}

void AddBots(Scene& scene, int blocks, float spacing) {
    // The ground the bots drive on, under the whole city.
    SceneObject& ground = scene.CreateObject("Ground");
    ground.placement().SetPosition({blocks * spacing / 2, -0.5f, blocks * spacing / 2});
    ground.AddComponent<BoxCollider>().size = {blocks * spacing + 200, 1, blocks * spacing + 200};
    for (int i = 0; i < kBots; ++i) {
        const int c = i % blocks, r = (i / blocks) % blocks;
        SceneObject& loop = BlockLoop(scene, c, r, spacing, i);
        SceneObject& bot = scene.CreateObject("Bot" + std::to_string(i));
        bot.SetTag("AICars");
        bot.placement().SetPosition({c * spacing + 6, 1.2f, r * spacing + 10});
        BoxCollider& box = bot.AddComponent<BoxCollider>();
        box.size = {1.7f, 0.9f, 3.9f};
        box.center = {0, 0.3f, 0};
        bot.AddComponent<RigidBody>().mass = 1100;
        bot.AddComponent<VehicleController>().playerInput = false;
        bot.AddComponent<WaypointFollower>().SetCircuit(loop.GetComponent<WaypointCircuit>());
        bot.AddComponent<MeshHolder>().primitive = PrimitiveType::Cube;
        bot.AddComponent<MeshRenderer>();
    }
}

void BM_GridCityFrame(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    const float spacing = 120;
    Log::SetConsoleEnabled(false);
    RegisterAllComponents();
    Layers::SetName(8, "Terrain");
    Layers::SetName(9, "Cell");
    Layers::SetName(10, "Road");
    Layers::SetName(11, "Node");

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
    TesmoGraph& graph = scene.CreateObject("Graph").AddComponent<TesmoGraph>();
    GridCityDemo& demo = scene.CreateObject("Builder").AddComponent<GridCityDemo>();
    demo.graph = &graph;
    demo.nodesPerSide = nodes;
    demo.spacing = spacing;
    for (int f = 0; f < 20000 && !demo.done; ++f) engine.Frame(1.0f / 60);
    if (state.range(1)) MarkStatic(graph.object());
    AddBots(scene, nodes - 1, spacing);
    for (int f = 0; f < 120; ++f) engine.Frame(1.0f / 60);  // bots settle and set off

    for (auto _ : state) engine.Frame(1.0f / 60);

    const RenderStats& s = services.renderer->lastStats();
    state.counters["objects"] = static_cast<double>(scene.objectCount());
    state.counters["draws"] = s.drawCalls;
    state.counters["batches"] = s.staticBatches;
    state.counters["buildings"] = demo.buildings;
    state.counters["peak_MB"] = PeakMegabytes();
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
