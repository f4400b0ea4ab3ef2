// A generated grid city for the benchmarks: the road graph lays n x n nodes 120 m apart, the
// cells raise their lots and buildings frame by frame, the city is marked static, and 20 bots
// drive loops round the blocks on a ground box under the whole city.
#pragma once

#include <sys/resource.h>

#include <string>

#include "app/korvel_app.h"
#include "app/sample/grid_city_demo.h"
#include "engine/component_api.h"
#include "engine/physics/collider.h"
#include "engine/render/mark_static.h"
#include "engine/render/mesh_holder.h"
#include "engine/render/mesh_renderer.h"
#include "packages/vehicle/car_model.h"
#include "packages/vehicle/vehicle_controller.h"
#include "packages/waypoints/waypoint_circuit.h"
#include "packages/waypoints/waypoint_follower.h"
#include "roadgraph/tesmo_graph.h"

namespace korvel::bench {

constexpr float kSpacing = 120;  // metres between road nodes

constexpr int kBots = 20;

inline double PeakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// A loop round the block whose lower left node is (c, r), on the right-hand side of the road.
inline SceneObject& BlockLoop(Scene& scene, int c, int r, float spacing, int index) {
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

inline void AddBots(Scene& scene, int blocks, float spacing, bool drawnCars) {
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
        if (drawnCars) {
            CarModel& model = bot.AddComponent<CarModel>();
            model.style = i % 4 == 0   ? CarStyle::Van
                          : i % 4 == 1 ? CarStyle::Taxi
                                       : CarStyle::Saloon;
        } else {
            bot.AddComponent<MeshHolder>().primitive = PrimitiveType::Cube;
            bot.AddComponent<MeshRenderer>();
        }
    }
}

// Raises an n x n grid city in the engine's scene (running frames until every cell is done),
// optionally marks it static, and adds the bots. Returns the city's builder.
inline GridCityDemo& RaiseGridCity(Engine& engine, int nodes, bool markStatic, bool drawnCars) {
    Log::SetConsoleEnabled(false);
    RegisterAllComponents();
    Layers::SetName(8, "Terrain");
    Layers::SetName(9, "Cell");
    Layers::SetName(10, "Road");
    Layers::SetName(11, "Node");
    Scene& scene = engine.scene();
    TesmoGraph& graph = scene.CreateObject("Graph").AddComponent<TesmoGraph>();
    GridCityDemo& demo = scene.CreateObject("Builder").AddComponent<GridCityDemo>();
    demo.graph = &graph;
    demo.nodesPerSide = nodes;
    demo.spacing = kSpacing;
    demo.markStatic = markStatic;
    for (int f = 0; f < 20000 && !demo.done; ++f) engine.Frame(1.0f / 60);
    AddBots(scene, nodes - 1, kSpacing, drawnCars);
    for (int f = 0; f < 120; ++f) engine.Frame(1.0f / 60);  // the bots settle and set off
    return demo;
}

}  // namespace korvel::bench
