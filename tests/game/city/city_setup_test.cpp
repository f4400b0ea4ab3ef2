// Setting a game in a city raised at load: items and gates along its circuits, traffic routes
// on them, both waiting until the circuits stand.
#include <gtest/gtest.h>

#include "engine/component_api.h"
#include "game/city/city_traffic.h"
#include "game/city/place_along_circuit.h"
#include "packages/waypoints/waypoint_circuit.h"
#include "world/waypoint_route.h"

namespace korvel {
namespace {

// A square circuit of `side` metres with its corner at `corner`, under the holder.
SceneObject& Square(SceneObject& holder, const char* name, Vector3 corner, float side) {
    Scene& s = holder.scene();
    SceneObject& c = s.CreateObject(name, &holder);
    c.AddComponent<WaypointCircuit>();
    const Vector3 corners[] = {{0, 0, 0}, {0, 0, side}, {side, 0, side}, {side, 0, 0}};
    for (int i = 0; i < 4; ++i)
        s.CreateObject("Waypoint" + std::to_string(i), &c)
            .placement()
            .SetPosition(corner + corners[i]);
    return c;
}

TEST(CitySetup, ObjectsGoAlongTheClosestLongCircuitOnceTheCircuitsStand) {
    Engine engine;
    Scene& s = engine.scene();
    SceneObject& start = s.CreateObject("Start");
    start.placement().SetPosition({1000, 0, 10});
    PlaceAlongCircuit& place = s.CreateObject("Placer").AddComponent<PlaceAlongCircuit>();
    place.near = &start;
    place.minLength = 300;
    place.startDistance = 0;
    place.spacing = 50;
    place.lift = 1;
    for (int i = 0; i < 3; ++i)
        place.targets.push_back(&s.CreateObject("Gate" + std::to_string(i)));
    engine.Frame(0.02f);
    EXPECT_FALSE(place.placed);  // no circuits yet: it waits

    SceneObject& holder = s.CreateObject("Circuits");
    Square(holder, "Short", {990, 0, 0}, 50);   // close, but only 200 m round
    Square(holder, "Far", {0, 0, 0}, 100);      // long enough, far away
    Square(holder, "Near", {1000, 0, 0}, 100);  // long enough and closest
    engine.Frame(0.02f);
    ASSERT_TRUE(place.placed);
    // From the point nearest the start, (1000, 0, 10), 50 m apart along the "Near" square.
    const Vector3 expected[] = {{1000, 1, 10}, {1000, 1, 60}, {1010, 1, 100}};
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(Distance(place.targets[i]->placement().position(), expected[i]), 1e-3f) << i;
    // Facing the way of travel: north on the first side.
    EXPECT_NEAR((place.targets[0]->placement().rotation() * Vector3::Forward()).z, 1, 1e-4);
}

TEST(CitySetup, TrafficRoutesGoOnEveryNthCircuitUpToTheLimit) {
    Engine engine;
    Scene& s = engine.scene();
    CityTraffic& traffic = s.CreateObject("Traffic setup").AddComponent<CityTraffic>();
    traffic.everyNth = 2;
    traffic.maxRoutes = 2;
    traffic.botsPerRoute = 3;
    engine.Frame(0.02f);
    EXPECT_EQ(traffic.routes, 0);
    SceneObject& holder = s.CreateObject("Circuits");
    for (int i = 0; i < 6; ++i) Square(holder, "Block", {i * 200.0f, 0, 0}, 100);
    engine.Frame(0.02f);
    EXPECT_EQ(traffic.routes, 2);
    int withRoute = 0;
    for (SceneObject* c : holder.children())
        if (WaypointRoute* r = c->GetComponent<WaypointRoute>()) {
            ++withRoute;
            EXPECT_EQ(r->itemPerRoute, 3);
            EXPECT_EQ(r->spawnPoints.Count(), 3);
            EXPECT_EQ(r->circuit(), c->GetComponent<WaypointCircuit>());
        }
    EXPECT_EQ(withRoute, 2);
    EXPECT_TRUE(holder.children()[0]->GetComponent<WaypointRoute>());
    EXPECT_TRUE(holder.children()[2]->GetComponent<WaypointRoute>());
}

}  // namespace
}  // namespace korvel
