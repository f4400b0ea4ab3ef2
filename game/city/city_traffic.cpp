/*
 * Waits frame by frame until the named holder object has children, then gives out traffic routes
 * in a single pass and does nothing more. That pass orders the holder's children, thins them by
 * the step and fills a new WaypointRoute on each circuit it picks from the settings here. The
 * routes counter both enforces the cap and reports how many were made.
 */
#include "game/city/city_traffic.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "game/city/circuit_distance.h"
#include "packages/waypoints/waypoint_circuit.h"
#include "world/waypoint_route.h"

namespace korvel {

void CityTraffic::EveryFrame() {
    if (done_) return;
    SceneObject* holder = object().scene().FindByName(circuitsName);
    if (!holder || holder->children().empty()) return;  // the city is still being raised
    done_ = true;
    // At least 1, because the remainder below would otherwise divide by zero.
    const int step = std::max(1, everyNth);
    std::vector<SceneObject*> order = holder->children();
    if (near) {
        const Vector3 at = near->placement().position();
        auto distance = [&at](SceneObject* o) {
            const auto* c = o->GetComponent<WaypointCircuit>();
            // A child without a circuit sorts last.
            return c ? HorizontalDistanceTo(*c, at) : std::numeric_limits<float>::max();
        };
        std::stable_sort(order.begin(), order.end(),
                         [&](SceneObject* a, SceneObject* b) { return distance(a) < distance(b); });
    }
    int index = 0;
    for (SceneObject* circuit : order) {
        if (routes >= maxRoutes) break;
        // The index advances on unusable children too: with a step of 3 only places 0, 3, 6 and so
        // on are tried, and an unusable one is not replaced by its neighbour.
        if (index++ % step != 0 || !circuit->GetComponent<WaypointCircuit>()) continue;
        const auto& waypoints = circuit->children();
        if (waypoints.size() < 2) continue;
        WaypointRoute& route = circuit->AddComponent<WaypointRoute>();
        route.itemPerRoute = botsPerRoute;
        route.itemSpawnDelay = spawnDelay;
        route.laneOffset = laneOffset;
        // Spawn points spread round the circuit.
        const int points = std::clamp(spawnPointsPerRoute, 1, static_cast<int>(waypoints.size()));
        // 10 waypoints and 3 points give indexes 0, 3 and 6.
        for (int i = 0; i < points; ++i)
            route.spawnPoints.push_back(
                waypoints[static_cast<std::size_t>(i) * waypoints.size() / points]);
        ++routes;
    }
}

void CityTraffic::Describe(Fields<CityTraffic>& f) {
    f.Field("circuitsName", &CityTraffic::circuitsName).Field("near", &CityTraffic::near);
    f.Field("everyNth", &CityTraffic::everyNth);
    f.Field("maxRoutes", &CityTraffic::maxRoutes).Field("botsPerRoute", &CityTraffic::botsPerRoute);
    f.Field("spawnDelay", &CityTraffic::spawnDelay).Field("laneOffset", &CityTraffic::laneOffset);
    f.Field("spawnPointsPerRoute", &CityTraffic::spawnPointsPerRoute)
        .Field("routes", &CityTraffic::routes);
}

}  // namespace korvel
