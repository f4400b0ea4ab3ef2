// Traffic routes keeping their bots alive: the spawn timeline, the traffic switch freezing it,
// removals, and the circuit (and lane) handed to each bot; the waypoint markers; and the
// waypoint collection tool's numbering across forward and inverse groups.
#include "world/waypoint_route.h"

#include <gtest/gtest.h>

#include "engine/component_api.h"
#include "engine/render/mesh_renderer.h"
#include "packages/vehicle/register_vehicle_components.h"
#include "packages/vehicle/vehicle_controller.h"
#include "packages/waypoints/register_waypoint_components.h"
#include "packages/waypoints/waypoint_follower.h"
#include "world/custom_waypoints.h"
#include "world/register_world_components.h"
#include "world/traffic.h"
#include "world/traffic_bot.h"
#include "world/waypoint.h"

using namespace korvel;

namespace {

constexpr float kDt = 0.125f;  // exact in binary: delays add up to whole seconds

class Routes : public ::testing::Test {
  protected:
    Routes() {
        RegisterVehicleComponents();
        RegisterWaypointComponents();
        RegisterWorldComponents();
        Time::SetTimeScale(1);
        Random::Seed(3);
        traffic = &scene.CreateObject("Traffic").AddComponent<Traffic>();
        traffic->isEnable = true;
        bot = &scene.CreateObject("BotTemplate");
        bot->SetActive(false);  // only its copies drive
        traffic->botsPrefabs = {bot};
    }

    // The circuit, when wanted, must be there before the route is created: it looks it up then.
    WaypointRoute& Route(int spawnPoints = 1, bool withCircuit = false) {
        SceneObject& o = scene.CreateObject("Route");
        if (withCircuit) o.AddComponent<WaypointCircuit>();
        auto& r = o.AddComponent<WaypointRoute>();
        for (int i = 0; i < spawnPoints; ++i) {
            SceneObject& p = scene.CreateObject("Spawn" + std::to_string(i), &o);
            p.placement().SetPositionAndRotation({10.0f * i, 0, 5}, Quaternion::Euler(0, 90, 0));
            r.spawnPoints.push_back(&p);
        }
        return r;
    }

    // Runs `seconds` of frames and returns the times (s since the start) of every spawn.
    std::vector<float> Run(WaypointRoute& r, float seconds) {
        std::vector<float> spawns;
        for (int i = 0; i * kDt < seconds - 1e-4f; ++i) {
            const std::size_t before = r.itemList.size();
            engine.Frame(kDt);
            if (r.itemList.size() > before) spawns.push_back(elapsed);
            elapsed += kDt;
        }
        return spawns;
    }

    Engine engine;
    Scene& scene = engine.scene();
    Traffic* traffic = nullptr;
    SceneObject* bot = nullptr;
    float elapsed = 0;
};

TEST_F(Routes, SpawnAtOnceThenOnePerDelayUpToTheLimit) {
    WaypointRoute& r = Route();
    const std::vector<float> spawns = Run(r, 30);
    ASSERT_EQ(spawns.size(), 3u);
    EXPECT_NEAR(spawns[0], 0, 1e-4);
    EXPECT_FLOAT_EQ(spawns[1], 5);
    EXPECT_FLOAT_EQ(spawns[2], 10);
    // Copies of the template at the spawn point, without a parent.
    for (const auto& b : r.itemList) {
        ASSERT_TRUE(b);
        EXPECT_EQ(b->parent(), nullptr);
        EXPECT_NEAR(b->placement().position().z, 5, 1e-4);
        EXPECT_NEAR(b->placement().eulerAngles().y, 90, 1e-3);
    }
}

TEST_F(Routes, TrafficOffFreezesTheDelay) {
    WaypointRoute& r = Route();
    traffic->isEnable = false;
    EXPECT_TRUE(Run(r, 3).empty());
    traffic->isEnable = true;
    EXPECT_EQ(Run(r, 2), std::vector<float>{3});  // a spawn in the first frame with traffic
    traffic->isEnable = false;
    Run(r, 10);
    EXPECT_EQ(r.itemList.size(), 1u);
    EXPECT_FLOAT_EQ(r.delayElapsed(), 1.875f);  // frozen where it stood
    traffic->isEnable = true;
    // The 3.125 s of delay left run from 15 s on.
    EXPECT_EQ(Run(r, 4), std::vector<float>{18});
}

TEST_F(Routes, RemovalsFreeAPlaceAndDestroyedBotsStillCount) {
    WaypointRoute& r = Route();
    Run(r, 12);
    ASSERT_EQ(r.itemList.size(), 3u);

    // A bot destroyed behind the route's back keeps its place.
    scene.DestroyAtOnce(*r.itemList[0]);
    EXPECT_TRUE(Run(r, 10).empty());
    EXPECT_EQ(r.itemList.size(), 3u);

    // An object that is not one of the route's: destroyed, the list stays.
    SceneObject& stranger = scene.CreateObject("Stranger");
    r.RemoveItem(&stranger);
    engine.Frame(kDt);
    elapsed += kDt;
    EXPECT_EQ(scene.FindByName("Stranger"), nullptr);
    EXPECT_EQ(r.itemList.size(), 3u);

    // RemoveItem on a full route whose delay ran out long ago: a new bot at once.
    Ref<SceneObject> second = r.itemList[1];
    r.RemoveItem(second);
    const std::vector<float> spawns = Run(r, kDt);
    EXPECT_EQ(spawns.size(), 1u);
    EXPECT_EQ(r.itemList.size(), 3u);
    EXPECT_FALSE(second);
}

TEST_F(Routes, ZeroBotsPerRouteNeverSpawns) {
    WaypointRoute& r = Route();
    r.itemPerRoute = 0;
    EXPECT_TRUE(Run(r, 12).empty());
}

TEST_F(Routes, NoSpawnPointsOrTemplatesSpawnNothingAndSaySoOnce) {
    WaypointRoute& r = Route(0);
    LogCapture log;
    EXPECT_TRUE(Run(r, 1).empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    traffic->botsPrefabs.clear();
    WaypointRoute& r2 = Route(1);
    EXPECT_TRUE(Run(r2, 1).empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

// Bots are cars: the route gives them its circuit and lane, the bot tag and the bot's rules,
// whatever the template carries; a route without a circuit still spawns.
TEST_F(Routes, BotsGetTheCircuitTheLaneAndTheBotRules) {
    bot->AddComponent<VehicleController>();
    WaypointRoute& r = Route(1, true);
    r.laneOffset = 1.75f;
    WaypointRoute& bare = Route();
    Run(r, kDt);
    ASSERT_EQ(r.itemList.size(), 1u);
    SceneObject& b = *r.itemList[0];
    EXPECT_EQ(b.tag(), "AICars");
    auto* follower = b.GetComponent<WaypointFollower>();
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(follower->circuit.get(), r.object().GetComponent<WaypointCircuit>());
    EXPECT_FLOAT_EQ(follower->laneOffset, 1.75f);
    EXPECT_NE(b.GetComponent<TrafficBot>(), nullptr);

    ASSERT_EQ(bare.itemList.size(), 1u);
    EXPECT_FALSE(bare.itemList[0]->GetComponent<WaypointFollower>()->circuit);
}

// A car still standing on the spawn point holds the next spawn back until it has left.
TEST_F(Routes, ASpawnWaitsForTheSpotToClear) {
    bot->AddComponent<VehicleController>().playerInput = false;
    WaypointRoute& r = Route();
    Run(r, 6);
    ASSERT_EQ(r.itemList.size(), 1u);  // the first bot has no circuit: it stays braked
    r.itemList[0]->placement().SetPosition({0, 0, 30});
    Run(r, kDt);
    EXPECT_EQ(r.itemList.size(), 2u);
}

TEST_F(Routes, WaypointMarkersHideUnlessDebugging) {
    for (bool debug : {false, true}) {
        traffic->debugModeWaypoint = debug;
        SceneObject& w = scene.CreateObject("W");
        auto& mesh = w.AddComponent<MeshRenderer>();
        w.AddComponent<Waypoint>();
        engine.Frame(kDt);
        EXPECT_EQ(mesh.enabled(), debug);
        EXPECT_TRUE(w.activeInHierarchy());
    }
}

TEST_F(Routes, CollectionNumbersForwardThenInverseGroupsAndReplacesEarlierCopies) {
    SceneObject& tool = scene.CreateObject("Tool");
    auto& collect = tool.AddComponent<CustomWaypoints>();
    std::vector<SceneObject*> sources;
    auto group = [&](const char* name, int n, bool inverse) {
        SceneObject& g = scene.CreateObject(name);
        auto& p = g.AddComponent<WaypointParent>();
        p.inverse = inverse;
        for (int i = 0; i < n; ++i) {
            SceneObject& w = scene.CreateObject(std::string(name) + std::to_string(i), &g);
            w.placement().SetPositionAndRotation({static_cast<float>(sources.size()), 0, 1},
                                                 Quaternion::Euler(0, 45, 0));
            p.waypoints.push_back(&w);
            sources.push_back(&w);
        }
        collect.listWaypointParents.push_back(&g);
    };
    group("A", 3, false);
    group("B", 2, true);

    for (int round = 0; round < 2; ++round) {
        const List<Ref<SceneObject>> before = collect.listWaypoints;
        collect.CollectWaypoints();
        // Earlier copies are gone at once, not at the end of the frame.
        for (const Ref<SceneObject>& old : before) EXPECT_FALSE(old);
        ASSERT_EQ(collect.listWaypoints.size(), 5u);
        const float expectedX[] = {0, 1, 2, 4, 3};  // A forward, then B last-to-first
        for (int i = 0; i < 5; ++i) {
            SceneObject& copy = *collect.listWaypoints[i];
            EXPECT_EQ(copy.name(), std::to_string(i + 1));
            EXPECT_EQ(copy.parent(), &tool);
            EXPECT_FLOAT_EQ(copy.placement().position().x, expectedX[i]);
            EXPECT_NEAR(Angle(copy.placement().rotation(), Quaternion::Identity()), 0, 1e-3);
        }
        for (SceneObject* s : sources) EXPECT_FALSE(s->activeSelf()) << s->name();
        EXPECT_EQ(tool.children().size(), 5u);
    }
}

}  // namespace
