// The waypoint circuit: a closed route through its waypoints, positions and directions at
// distances that wrap round, and the nearest place on the route.
#include "packages/waypoints/waypoint_circuit.h"

#include <gtest/gtest.h>

#include "engine/component_api.h"

namespace korvel {
namespace {

// Compares by distance, so one tolerance of 1 mm covers all three axes, and prints the actual
// point on failure.
void ExpectNear(Vector3 a, Vector3 b, const std::string& what) {
    EXPECT_NEAR(Distance(a, b), 0, 1e-3f)
        << what << ": (" << a.x << ", " << a.y << ", " << a.z << ")";
}

// The waypoints are listed after the component is added, and the tests query the route without
// running a frame or calling Refresh first. The circuit therefore has to work out its route when
// asked.
class Circuit : public ::testing::Test {
  protected:
    // A square of 100 m sides: (0,0) -> (0,100) -> (100,100) -> (100,0) -> back.
    void SetUp() override {
        route = &engine.scene().CreateObject("Route").AddComponent<WaypointCircuit>();
        for (Vector3 p :
             {Vector3{0, 0, 0}, Vector3{0, 0, 100}, Vector3{100, 0, 100}, Vector3{100, 0, 0}})
            route->waypoints.push_back(Point(p));
    }
    // The points are separate objects, not children of the route, so these tests exercise the
    // explicit list.
    SceneObject* Point(Vector3 at) {
        SceneObject& o = engine.scene().CreateObject("P" + std::to_string(++made));
        o.placement().SetPosition(at);
        return &o;
    }
    Engine engine;
    WaypointCircuit* route = nullptr;
    int made = 0;
};

TEST_F(Circuit, PositionsAndDirectionsAlongTheClosedRoute) {
    EXPECT_FLOAT_EQ(route->Length(), 400);
    struct Case {
        float distance;
        Vector3 position, direction;
    };
    // Distances wrap modulo 400: 850 is two laps plus 50, and -10 is the same place as 390.
    // Exactly on a corner, as at 100, the direction is that of the side about to begin.
    const Case cases[] = {
        {0, {0, 0, 0}, {0, 0, 1}},     {50, {0, 0, 50}, {0, 0, 1}},
        {100, {0, 0, 100}, {1, 0, 0}}, {250, {100, 0, 50}, {0, 0, -1}},
        {390, {10, 0, 0}, {-1, 0, 0}}, {400, {0, 0, 0}, {0, 0, 1}},    // round again
        {850, {0, 0, 50}, {0, 0, 1}},  {-10, {10, 0, 0}, {-1, 0, 0}},  // and backwards
    };
    for (const Case& c : cases) {
        ExpectNear(route->GetRoutePosition(c.distance), c.position,
                   "position at " + std::to_string(c.distance));
        ExpectNear(route->GetRouteDirection(c.distance), c.direction,
                   "direction at " + std::to_string(c.distance));
    }
    EXPECT_FLOAT_EQ(route->DistanceAt(2), 200);
    // Indices wrap as well: with four waypoints, 5 means waypoint 1.
    EXPECT_FLOAT_EQ(route->DistanceAt(5), 100);
    EXPECT_NEAR(route->TurnAngleAt(1), 90, 0.01f);
}

TEST_F(Circuit, NearestPlaceHonoursTheSearchWindow) {
    // Being 2 m aside and 5 m up does not shift the result; the foot of the perpendicular is still
    // at z = 30.
    EXPECT_NEAR(route->NearestDistance({2, 5, 30}), 30, 1e-3f);
    EXPECT_NEAR(route->NearestDistance({60, 0, 97}), 160, 1e-3f);
    // Nothing near the place searched around: the whole route is searched.
    EXPECT_NEAR(route->NearestDistance({50, 0, 101}, 300, 10), 150, 1e-3f);

    // A thin loop whose sides pass 6 m apart: the window keeps to the side searched around.
    route->waypoints.at(2)->placement().SetPosition({6, 0, 100});
    // The sides are now x = 0 and x = 6, and the lap is 212 m. A point at x = 3.2 is 3.2 m from
    // the first and 2.8 m from the second, where z = 60 lies at 100 + 6 + 40 = 146. Searching
    // within 10 m of 55 excludes that and gives 60.
    route->waypoints.at(3)->placement().SetPosition({6, 0, 0});
    route->Refresh();
    EXPECT_NEAR(route->NearestDistance({3.2f, 0, 60}), 146, 1e-3f);
    EXPECT_NEAR(route->NearestDistance({3.2f, 0, 60}, 55, 10), 60, 1e-3f);
}

TEST_F(Circuit, AbsentWaypointsAreLeftOutAndRefreshRereadsPositions) {
    // The list keeps its entry for the destroyed object, which Refresh has to skip. What remains
    // is a right triangle with two sides of 100 and a closing diagonal of about 141.4.
    engine.scene().DestroyAtOnce(*route->waypoints.at(3));
    route->Refresh();
    EXPECT_NEAR(route->Length(), 200 + 100 * std::sqrt(2.0f), 1e-2f);
    route->waypoints.at(2)->placement().SetPosition({0, 0, 200});
    route->Refresh();
    // The three points now lie at z = 0, 100 and 200, so the closing side runs 200 m straight
    // back, and the turn at the far end is a full reversal.
    EXPECT_NEAR(route->Length(), 400, 1e-3f);  // out and back along a line
    EXPECT_NEAR(route->TurnAngleAt(2), 180, 0.01f);
}

TEST(CircuitFromChildren, UsesTheChildrenWhenNoWaypointsAreListed) {
    Engine engine;
    SceneObject& o = engine.scene().CreateObject("Route");
    auto& route = o.AddComponent<WaypointCircuit>();
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{30, 0, 0}, Vector3{30, 0, 40}}) {
        SceneObject& c = engine.scene().CreateObject("W", &o);
        c.placement().SetPosition(p);
        c.SetActive(false);  // an inactive waypoint still marks the route
    }
    engine.Frame(0.02f);
    // The sides are 30, 40 and the closing 50. A distance of 60 uses up the first side and goes 30
    // m along the second.
    EXPECT_FLOAT_EQ(route.Length(), 120);
    ExpectNear(route.GetRoutePosition(60), {30, 0, 30}, "on the second side");
}

TEST(CircuitWithoutRoute, AnswersWithItsOwnPlacement) {
    Engine engine;
    SceneObject& o = engine.scene().CreateObject("Route");
    o.placement().SetPositionAndRotation({5, 0, 5}, Quaternion::Euler(0, 90, 0));
    auto& route = o.AddComponent<WaypointCircuit>();
    // With no points, lengths and distances are 0 rather than an error. The heading of 90 degrees
    // turns forward from +z to +x, which is the direction expected below.
    EXPECT_EQ(route.Length(), 0);
    ExpectNear(route.GetRoutePosition(12), {5, 0, 5}, "no points");
    ExpectNear(route.GetRouteDirection(12), {1, 0, 0}, "no points");
    EXPECT_EQ(route.NearestDistance({1, 2, 3}), 0);
}

}  // namespace
}  // namespace korvel
