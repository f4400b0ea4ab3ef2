// One physics step of a driving scene: one player car, 30 cars following waypoint circuits,
// 1,000 static boxes and one height field, stepped through the engine (components, the physics
// system, the raycast vehicles) and the same bodies stepped through bare Bullet calls. Reports
// microseconds per step for both and, in the engine's row, the ratio to bare Bullet measured in
// the same run with the two stepped in turns. Both worlds have the same settings (gravity, and
// no per-step refresh of static bodies' bounding boxes, as the engine's world keeps them), and
// the run fails when the two sides do not hold the same bodies or the cars are not rolling.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/component_api.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "packages/vehicle/vehicle_controller.h"
#include "packages/waypoints/waypoint_circuit.h"
#include "packages/waypoints/waypoint_follower.h"

using namespace korvel;

namespace {

constexpr float kStep = 0.02f;
constexpr int kFollowers = 30;
constexpr int kBoxes = 1000;
constexpr int kResolution = 65;       // height samples per side
constexpr float kTerrainSize = 1000;  // m, from -500 to 500 on x and z
constexpr float kHillHeight = 4;      // m, the height field's vertical size

// Gentle hills, normalised 0..1.
float Hill(int column, int row) {
    return 0.5f + 0.25f * std::sin(column * 0.2f) * std::cos(row * 0.15f);
}

// Where the boxes stand: a 40 x 25 grid in the far corner, away from the cars.
Vector3 BoxAt(int i) {
    return {-480.0f + static_cast<float>(i % 40) * 8, 3, -480.0f + static_cast<float>(i / 40) * 8};
}

// Three square circuits of 10 cars each, 120 m sides, in the other half of the map.
Vector3 CircuitCorner(int circuit, int corner) {
    const float x0 = static_cast<float>(circuit) * 150 - 100, z0 = 100;
    const float xs[4] = {0, 0, 120, 120}, zs[4] = {0, 120, 120, 0};
    return {x0 + xs[corner], 0, z0 + zs[corner]};
}
// Car k of a circuit starts on its first side, 11 m apart.
Vector3 CarStart(int circuit, int k) {
    const Vector3 c = CircuitCorner(circuit, 0);
    return {c.x, 4.5f, c.z + 5 + static_cast<float>(k) * 11};
}
const Vector3 kPlayerStart{0, 4.5f, -100};

// ---- the scene through the engine ----
struct EngineScene {
    Engine engine;
    PhysicsSystem& physics = InstallPhysics(engine);

    EngineScene() {
        Time::SetTimeScale(1);
        Scene& s = engine.scene();
        SceneObject& ground = s.CreateObject("Ground");
        ground.placement().SetPosition({-kTerrainSize / 2, 0, -kTerrainSize / 2});
        auto& t = ground.AddComponent<TerrainCollider>();
        t.resolution = kResolution;
        t.size = {kTerrainSize, kHillHeight, kTerrainSize};
        t.heights.resize(kResolution * kResolution);
        for (int r = 0; r < kResolution; ++r)
            for (int c = 0; c < kResolution; ++c)
                t.heights[static_cast<std::size_t>(r * kResolution + c)] = Hill(c, r);
        for (int i = 0; i < kBoxes; ++i) {
            SceneObject& b = s.CreateObject("Box" + std::to_string(i));
            b.placement().SetPosition(BoxAt(i));
            b.AddComponent<BoxCollider>().size = {2, 2, 2};
        }
        cars.push_back(&Car("Player", kPlayerStart));
        cars.back()->Drive(0.6f, 0, 0.2f);
        for (int c = 0; c < 3; ++c) {
            SceneObject& route = s.CreateObject("Route" + std::to_string(c));
            auto& circuit = route.AddComponent<WaypointCircuit>();
            for (int k = 0; k < 4; ++k)
                s.CreateObject("W", &route).placement().SetPosition(CircuitCorner(c, k));
            for (int k = 0; k < kFollowers / 3; ++k) {
                cars.push_back(&Car("Bot", CarStart(c, k)));
                cars.back()->object().AddComponent<WaypointFollower>().circuit = &circuit;
            }
        }
    }
    VehicleController& Car(const std::string& name, Vector3 at) {
        SceneObject& o = engine.scene().CreateObject(name);
        o.placement().SetPosition(at);
        auto& box = o.AddComponent<BoxCollider>();
        box.size = {1.7f, 0.9f, 3.9f};
        box.center = {0, 0.3f, 0};
        o.AddComponent<RigidBody>().mass = 1100;
        auto& car = o.AddComponent<VehicleController>();
        car.playerInput = false;
        return car;
    }
    void Step() { engine.Frame(kStep); }
    std::vector<VehicleController*> cars;
};

// ---- the same bodies through bare Bullet ----
struct BareScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<float> heights;
    std::unique_ptr<btHeightfieldTerrainShape> terrain;
    btBoxShape box{btVector3(1, 1, 1)};
    btBoxShape chassisBox{btVector3(0.85f, 0.45f, 1.95f)};
    btCompoundShape chassis;
    btDefaultVehicleRaycaster raycaster{&world};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;

    BareScene() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);  // as the engine's world: static boxes stay put
        heights.resize(kResolution * kResolution);
        for (int r = 0; r < kResolution; ++r)
            for (int c = 0; c < kResolution; ++c)
                heights[static_cast<std::size_t>(r * kResolution + c)] = Hill(c, r) * kHillHeight;
        terrain = std::make_unique<btHeightfieldTerrainShape>(
            kResolution, kResolution, heights.data(), 1.0f, 0.0f, kHillHeight, 1, PHY_FLOAT, false);
        const float cell = kTerrainSize / (kResolution - 1);
        terrain->setLocalScaling(btVector3(cell, 1, cell));
        // Bullet centres a height field on its bounds.
        Static(terrain.get(), btVector3(0, kHillHeight / 2, 0));
        for (int i = 0; i < kBoxes; ++i) {
            const Vector3 p = BoxAt(i);
            Static(&box, btVector3(p.x, p.y, p.z));
        }
        chassis.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.3f, 0)),
                              &chassisBox);
        Car(kPlayerStart);
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < kFollowers / 3; ++k) Car(CarStart(c, k));
    }
    void Static(btCollisionShape* shape, btVector3 at) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }
    void Car(Vector3 at) {
        const VehicleController tuning;
        const VehicleSettings s = tuning.Settings();
        btVector3 inertia;
        chassis.calculateLocalInertia(s.mass, inertia);
        states.push_back(std::make_unique<btDefaultMotionState>(
            btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z))));
        btRigidBody::btRigidBodyConstructionInfo info(s.mass, states.back().get(), &chassis,
                                                      inertia);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* body = bodies.back().get();
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body);
        btRaycastVehicle::btVehicleTuning t;
        vehicles.push_back(std::make_unique<btRaycastVehicle>(t, body, &raycaster));
        btRaycastVehicle& v = *vehicles.back();
        v.setCoordinateSystem(0, 1, 2);
        for (const WheelSettings& w : s.wheels) {
            btWheelInfo& info =
                v.addWheel(btVector3(w.position.x, w.position.y, w.position.z), btVector3(0, -1, 0),
                           btVector3(-1, 0, 0), w.suspensionRestLength, w.radius, t, w.steered);
            info.m_suspensionStiffness = w.suspensionStiffness;
            info.m_wheelsDampingCompression = w.dampingCompression;
            info.m_wheelsDampingRelaxation = w.dampingRelaxation;
            info.m_maxSuspensionTravelCm = w.maxSuspensionTravel * 100;
            info.m_maxSuspensionForce = w.maxSuspensionForce;
            info.m_frictionSlip = w.friction;
            info.m_rollInfluence = w.rollInfluence;
        }
        for (int i = 0; i < 2; ++i) {
            v.applyEngineForce(s.engineForce * 0.3f, i);
            v.setSteeringValue(0.2f, i);
        }
        world.addAction(&v);
    }
    ~BareScene() {
        for (auto& v : vehicles) world.removeAction(v.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    void Step() { world.stepSimulation(kStep, 0); }
};

// Microseconds per step of `scene` over `steps` steps.
template <typename S>
double Microseconds(S& scene, int steps) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) scene.Step();
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(t1 - t0).count() / steps;
}

// Why the two sides would not compare like with like, or empty: they must hold the same bodies,
// and after settling every car must stand on its wheels (the engine's on the physics world's
// raycast vehicle) and roll.
std::string SetupFault(EngineScene& engine, BareScene& bare) {
    const int expected = 1 + kBoxes + 1 + kFollowers;
    const int engineBodies = engine.physics.world().BodyCount();
    const int bareBodies = bare.world.getNumCollisionObjects();
    if (engineBodies != expected || bareBodies != expected)
        return "bodies: engine " + std::to_string(engineBodies) + ", bare Bullet " +
               std::to_string(bareBodies) + ", expected " + std::to_string(expected);
    if (engine.cars.size() != bare.vehicles.size())
        return "the two sides have different numbers of cars";
    for (std::size_t i = 0; i < engine.cars.size(); ++i) {
        const VehicleController& car = *engine.cars[i];
        if (!car.onPhysics())
            return "engine car " + std::to_string(i) + " is not on the physics world";
        if (car.currentSpeed() < 1) return "engine car " + std::to_string(i) + " is not rolling";
        if (bare.vehicles[i]->getCurrentSpeedKmHour() < 3.6f)
            return "bare Bullet car " + std::to_string(i) + " is not rolling";
    }
    return "";
}

// The ratio of engine to bare Bullet, both stepped in turns (40 rounds of 20 steps each, after
// 100 steps that settle the cars and get them rolling); the fastest round of each side stands
// for it, so a burst of load on a shared machine does not tilt the ratio. `fault` gets what
// makes the comparison meaningless.
double InterleavedRatio(std::string& fault) {
    EngineScene engine;
    BareScene bare;
    for (int i = 0; i < 100; ++i) engine.Step(), bare.Step();
    fault = SetupFault(engine, bare);
    if (!fault.empty()) return 0;
    double bestEngine = 1e30, bestBare = 1e30;
    for (int round = 0; round < 40; ++round) {
        bestBare = std::min(bestBare, Microseconds(bare, 20));
        bestEngine = std::min(bestEngine, Microseconds(engine, 20));
    }
    return bestEngine / bestBare;
}

// Steps `scene` for the benchmark's iterations (after 100 steps that settle the cars and get
// them rolling) and returns microseconds per step.
template <typename S>
double TimeSteps(benchmark::State& state, S& scene) {
    for (int i = 0; i < 100; ++i) scene.Step();
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) scene.Step();
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(t1 - t0).count() /
           static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

void BM_BareBulletStep(benchmark::State& state) {
    BareScene bare;
    state.counters["us_per_step"] = TimeSteps(state, bare);
}

void BM_EngineStep(benchmark::State& state) {
    double us = 0;
    {
        EngineScene scene;
        us = TimeSteps(state, scene);
    }
    std::string fault;
    const double ratio = InterleavedRatio(fault);
    if (!fault.empty()) {
        state.SkipWithError(fault.c_str());
        return;
    }
    state.counters["us_per_step"] = us;
    state.counters["ratio_to_bare"] = ratio;
}

BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineStep)->Unit(benchmark::kMicrosecond);

}  // namespace
