// The waypoint follower driving a real car (raycast vehicle) round a circuit, and holding it
// braked without one.
#include "packages/waypoints/waypoint_follower.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "packages/waypoints/waypoint_circuit.h"
#include "tests/packages/driving_fixture.h"

namespace korvel::testing {
namespace {

// Distance on the horizontal plane from p to the closed polygon through `corners`.
float DistanceToRoute(Vector3 p, const std::vector<Vector3>& corners) {
    float best = 1e9f;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        Vector3 a = corners[i], b = corners[(i + 1) % corners.size()];
        a.y = b.y = p.y = 0;
        const Vector3 ab = b - a;
        const float t = Clamp01(Dot(p - a, ab) / ab.SqrMagnitude());
        best = std::min(best, Distance(a + ab * t, p));
    }
    return best;
}

class Following : public Driving {
  protected:
    WaypointCircuit& Route(const std::vector<Vector3>& corners) {
        SceneObject& o = scene.CreateObject("Route");
        auto& c = o.AddComponent<WaypointCircuit>();
        for (Vector3 p : corners) {
            SceneObject& w = scene.CreateObject("W", &o);
            w.placement().SetPosition(p);
        }
        return c;
    }
};

TEST_F(Following, LapsASquareOf100MetreSidesWithinA4MetreCorridor) {
    Ground(300);
    const std::vector<Vector3> square = {{0, 0, 0}, {0, 0, 100}, {100, 0, 100}, {100, 0, 0}};
    WaypointCircuit& route = Route(square);
    VehicleController& car = Car("Bot", 0, 5);
    auto& follower = car.object().AddComponent<WaypointFollower>();
    follower.circuit = &route;

    float worst = 0, fastest = 0;
    float seconds = 0;
    while (follower.progressDistance < 2 * 400 && seconds < 240) {
        Step();
        seconds += Time::physicsStep();
        worst = std::max(worst, DistanceToRoute(car.placement().position(), square));
        fastest = std::max(fastest, car.currentSpeed());
    }
    // Two laps, clockwise seen from above, never more than 2 m off the route.
    EXPECT_GE(follower.progressDistance, 800) << "after " << seconds << " s";
    EXPECT_LT(worst, 2.0f);
    EXPECT_LT(Tilt(car), 5);
    // It picks up speed on the straights and slows for the corners.
    EXPECT_GT(fastest, 10);
    EXPECT_LE(fastest, follower.cruiseSpeed + 1);
    EXPECT_LT(seconds, 120);
}

TEST_F(Following, AFollowerWithoutACircuitKeepsTheCarBraked) {
    Ground(200);
    VehicleController& car = Car("Bot", 0, 0);
    auto& follower = car.object().AddComponent<WaypointFollower>();
    Step(Frames(1));
    // Give it a push: the brakes bring it to a stop and hold it there.
    car.object().GetComponent<RigidBody>()->SetVelocity(car.placement().forward() * 8);
    Step(Frames(3));
    EXPECT_NEAR(car.currentSpeed(), 0, 0.05f);
    EXPECT_FLOAT_EQ(car.brake, 1);
    EXPECT_FLOAT_EQ(car.throttle, 0);
    EXPECT_FALSE(car.playerInput);
    EXPECT_EQ(follower.targetSpeed, 0);

    // A circuit handed over later gets it going; one taken away again stops it.
    WaypointCircuit& route = Route({{0, 0, 0}, {0, 0, 60}, {20, 0, 60}, {20, 0, 0}});
    follower.SetCircuit(&route);
    Step(Frames(3));
    EXPECT_GT(car.currentSpeed(), 2);
    scene.DestroyAtOnce(route.object());
    Step(Frames(3));
    EXPECT_NEAR(car.currentSpeed(), 0, 0.05f);
}

TEST_F(Following, ProgressCountsOnlyTheRouteTravelled) {
    Ground(300);
    // A long thin loop: its two sides pass 6 m apart, and the car must not hop across.
    WaypointCircuit& route = Route({{0, 0, 0}, {0, 0, 120}, {6, 0, 120}, {6, 0, 0}});
    VehicleController& car = Car("Bot", 0, 2);
    auto& follower = car.object().AddComponent<WaypointFollower>();
    follower.circuit = &route;
    Step(Frames(8));
    const float travelled = car.placement().position().z - 2;
    EXPECT_GT(travelled, 20);
    EXPECT_NEAR(follower.progressDistance, travelled, 2);
    EXPECT_LT(follower.routeDistance(), 120);
}

}  // namespace
}  // namespace korvel::testing
