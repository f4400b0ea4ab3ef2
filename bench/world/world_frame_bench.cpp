// One frame of the living world, headless: a city of 4 x 3 blocks whose 10 block loops carry
// 30 bots (3 per route, the traffic's own car and van templates), 200 props along the kerbs,
// 20 zones (fog, subway and respawn) on the loop of the player's car, the floor under the
// ground and the windshield with its wipers running. Each frame is one physics step (0.02 s).
// Reports microseconds per frame, the share of it in the physics service (the world step with
// its contact reports), and the share in the world behaviours' own per-frame and per-step code
// (routes, bots, fog zones, windshield, floor), timed by calling them on the live scene.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/korvel_app.h"
#include "engine/component_api.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/resources/object_template.h"
#include "engine/widgets/widgets.h"
#include "packages/vehicle/vehicle_controller.h"
#include "packages/waypoints/waypoint_circuit.h"
#include "packages/waypoints/waypoint_follower.h"
#include "world/activate_on_collision.h"
#include "world/fog_trigger.h"
#include "world/player_respawner.h"
#include "world/respawn_floor.h"
#include "world/subway_trigger.h"
#include "world/traffic.h"
#include "world/traffic_bot.h"
#include "world/waypoint_route.h"
#include "world/windshield.h"

using namespace korvel;

namespace {

constexpr float kFrame = 0.02f;  // one physics step per frame
constexpr float kBlock = 120;    // m from one street to the next
constexpr int kColumns = 4, kRows = 3;
constexpr int kRoutes = 10;
constexpr int kProps = 200;
using Clock = std::chrono::steady_clock;

double Micro(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// The physics service, timed.
class TimedPhysics : public PhysicsSystem {
  public:
    using PhysicsSystem::PhysicsSystem;
    void StepPhysics(Scene& scene, float step) override {
        const auto t0 = Clock::now();
        PhysicsSystem::StepPhysics(scene, step);
        spent += Clock::now() - t0;
    }
    Clock::duration spent{};
};

// The loop round block (column, row), clockwise seen from above, 2 m inside the streets.
std::vector<Vector3> BlockLoop(int column, int row) {
    const float x0 = column * kBlock + 2, z0 = row * kBlock + 2;
    const float x1 = x0 + kBlock - 4, z1 = z0 + kBlock - 4;
    return {{x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}};
}

struct World {
    Engine engine;
    TimedPhysics* physics = nullptr;
    Scene& scene = engine.scene();
    std::vector<WaypointRoute*> routes;
    std::vector<FogTrigger*> fogs;
    Windshield* windshield = nullptr;
    RespawnFloor* floor = nullptr;

    World() {
        Resources::Clear();
        Resources::RegisterEngineKinds();
        Resources::SetRoots({std::filesystem::path(KORVEL_ASSETS_DIR) / "resources"});
        RegisterAllComponents();
        auto timed = std::make_unique<TimedPhysics>(scene);
        physics = timed.get();
        engine.AddSystem(std::move(timed));
        Time::SetTimeScale(1);
        Random::Seed(5);

        SceneObject& ground = scene.CreateObject("Ground");
        ground.placement().SetPosition({-100, 0, -100});
        auto& t = ground.AddComponent<TerrainCollider>();
        t.resolution = 2;
        t.size = {kColumns * kBlock + 200, 1, kRows * kBlock + 200};
        t.heights.assign(4, 0.0f);

        auto& traffic = scene.CreateObject("Traffic").AddComponent<Traffic>();
        traffic.isEnable = true;
        traffic.botsPrefabs = {&Template("Cars/BotCar"), &Template("Cars/BotVan")};
        for (int r = 0; r < kRoutes; ++r) Route(BlockLoop(r % kColumns, r / kColumns));
        Props();
        Player();
        Zones();
        Windscreen();
        floor = &scene.CreateObject("Floor").AddComponent<RespawnFloor>();
        // Every route fills up (a spawn each 2 s) and the bots get going.
        for (int i = 0; i < 600; ++i) engine.Frame(kFrame);
    }

    static SceneObject& Template(const char* path) {
        auto* t = Resources::Load<ObjectTemplate>(path);
        if (!t || !t->root()) throw std::runtime_error(std::string("no template ") + path);
        return *t->root();
    }
    WaypointCircuit& Circuit(const std::vector<Vector3>& corners) {
        SceneObject& o = scene.CreateObject("Loop");
        for (Vector3 p : corners) scene.CreateObject("W", &o).placement().SetPosition(p);
        return o.AddComponent<WaypointCircuit>();
    }
    void Route(const std::vector<Vector3>& corners) {
        WaypointCircuit& c = Circuit(corners);
        auto& r = c.object().AddComponent<WaypointRoute>();
        r.itemSpawnDelay = 2;
        for (int side = 0; side < 3; ++side) {
            SceneObject& p = scene.CreateObject("Spawn", &c.object());
            const Vector3 a = corners[side], b = corners[side + 1];
            p.placement().SetPositionAndRotation((a + b) * 0.5f + Vector3{0, 0.7f, 0},
                                                 Quaternion::LookRotation(b - a));
            r.spawnPoints.push_back(&p);
        }
        routes.push_back(&r);
    }
    // Crates along the kerbs of every street, kinematic until a car comes close.
    void Props() {
        for (int i = 0; i < kProps; ++i) {
            SceneObject& o = scene.CreateObject("Crate");
            const float along = static_cast<float>(i % 50) * (kRows * kBlock / 50.0f);
            const float street = static_cast<float>(i / 50) * kBlock;
            o.placement().SetPosition({street - 5.5f, 0.5f, along + 10});
            o.AddComponent<BoxCollider>();
            auto& rb = o.AddComponent<RigidBody>();
            rb.isKinematic = true;
            rb.mass = 15;
            o.AddComponent<ActivateOnCollision>();
        }
    }
    // The player's car laps the first block (followed, so the run needs no input).
    void Player() {
        WaypointCircuit& c = Circuit(BlockLoop(0, 0));
        SceneObject& car = scene.CreateObject("Player");
        car.SetTag("Player");
        car.placement().SetPosition({2, 0.7f, 20});
        car.AddComponent<BoxCollider>().size = {1.7f, 0.9f, 3.9f};
        car.AddComponent<RigidBody>().mass = 1100;
        car.AddComponent<VehicleController>().playerInput = false;
        car.AddComponent<WaypointFollower>().SetCircuit(&c);
    }
    // 20 zones round the player's loop: 10 fog, 5 subway, 5 respawn (facing the block's inside,
    // pushing the car 0 m: it is reset where it is).
    void Zones() {
        const std::vector<Vector3> loop = BlockLoop(0, 0);
        for (int i = 0; i < 20; ++i) {
            const Vector3 a = loop[i % 4], b = loop[(i + 1) % 4];
            const float t = (static_cast<float>(i / 4) + 0.5f) / 5.0f;
            SceneObject& z = scene.CreateObject("Zone");
            z.placement().SetPosition(a + (b - a) * t + Vector3{0, 2, 0});
            z.placement().SetLocalScale({8, 4, 8});
            z.AddComponent<BoxCollider>().isTrigger = true;
            if (i % 2 == 0) {
                auto& f = z.AddComponent<FogTrigger>();
                f.targetDensity = 0.01f + 0.002f * static_cast<float>(i);
                fogs.push_back(&f);
            } else if (i % 4 == 1) {
                auto& s = z.AddComponent<SubwayTrigger>();
                s.subwayObjects = {&scene.CreateObject("Tunnel")};
                s.deactivateObjects = {&scene.CreateObject("Street")};
            } else {
                z.AddComponent<PlayerRespawner>().respDistanceFromBorder = 0;
            }
        }
    }
    void Windscreen() {
        SceneObject& glass = scene.CreateObject("Glass");
        glass.AddComponent<WidgetAnchor>().anchorMax = {1, 1};
        windshield = &scene.CreateObject("Windshield").AddComponent<Windshield>();
        windshield->sprites = {Resources::Load<Sprite>("Sprites/dirt_splat_0")};
        windshield->DirtPrefab = &Template("Windshield/DirtSpot");
        windshield->DirtParent = &glass;
        for (int i = 0; i < 2; ++i) {
            SceneObject& blade = scene.CreateObject("Blade", &glass);
            windshield->wiper.push_back(&blade.AddComponent<SpriteWidget>());
        }
        windshield->minTimer = 0.5f;
        windshield->maxTimer = 1;
        windshield->MaxCountIteration = 2;
    }

    // The world behaviours' own per-step and per-frame code on the scene as it stands.
    void PartsFrame() {
        for (const Ref<TrafficBot>& b : TrafficBot::Live())
            if (TrafficBot* bot = b.get()) bot->PhysicsStep();
        for (WaypointRoute* r : routes) r->EveryFrame();
        for (FogTrigger* f : fogs) f->EveryFrame();
        windshield->EveryFrame();
        floor->EveryFrame();
    }
};

void BM_WorldFrame(benchmark::State& state) {
    World w;
    int frame = 0;
    Clock::duration total{}, parts{};
    const Clock::duration physicsBefore = w.physics->spent;
    for (auto _ : state) {
        if (++frame % 300 == 0) w.windshield->ClearDirt();
        const auto t0 = Clock::now();
        w.engine.Frame(kFrame);
        total += Clock::now() - t0;
    }
    const Clock::duration physics = w.physics->spent - physicsBefore;
    // The behaviours timed on their own, as many times as there were frames.
    for (int i = 0; i < frame; ++i) {
        const auto t0 = Clock::now();
        w.PartsFrame();
        parts += Clock::now() - t0;
    }
    int bots = 0, resets = 0;
    for (const Ref<TrafficBot>& b : TrafficBot::Live())
        if (b) ++bots, resets += b->resets;
    const double n = std::max(1, frame);
    state.counters["us_per_frame"] = Micro(total) / n;
    state.counters["physics_share"] = Micro(physics) / Micro(total);
    state.counters["world_share"] = Micro(parts) / Micro(total);
    state.counters["world_us"] = Micro(parts) / n;
    state.counters["bots"] = bots;
    state.counters["bot_resets"] = resets;
}

BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMicrosecond)->MinTime(2);

}  // namespace
