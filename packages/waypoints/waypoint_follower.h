// WaypointFollower: steers the car on its own object along a WaypointCircuit. Every physics
// step it tracks how far along the route the car is, steers towards a target point some way
// ahead on the route (pure pursuit) and sets a speed that brakes in time for the corners ahead.
// It drives through the car's VehicleController (which it switches off player input). A
// follower without a circuit keeps the car braked.
#pragma once

#include <algorithm>
#include <limits>

#include "engine/component_api.h"
#include "packages/waypoints/waypoint_circuit.h"

namespace korvel {

class VehicleController;

class WaypointFollower : public Component {
  public:
    Ref<WaypointCircuit> circuit;      // the route; handed over by the scene or a traffic route
    float cruiseSpeed = 14;            // m/s on the straight (about 50 km/h)
    float cornerSpeed = 4.5f;          // m/s through a right-angle turn
    float brakingDeceleration = 3.5f;  // m/s² the follower plans its braking with
    float lookAheadDistance = 4;       // m from the car's place on the route to the target...
    float lookAheadPerSpeed = 0.3f;    // ... plus this many seconds of the car's speed
    float speedGain = 0.5f;            // throttle per m/s of speed wanted
    float laneOffset = 0;              // m to the right of the route's line the car keeps to

    // Metres travelled along the route since the follower took the circuit (laps keep
    // counting up), and the speed it aims for now.
    float progressDistance = 0;
    float targetSpeed = 0;

    // Takes a circuit and finds the car's place on it afresh.
    void SetCircuit(WaypointCircuit* c);
    // Caps the speed aimed for in the next physics step (traffic slowing behind a car ahead);
    // the cap lapses after that step.
    void LimitSpeed(float metresPerSecond) { speedCap_ = std::min(speedCap_, metresPerSecond); }
    // The target point the car steers towards (world), and the car's place on the route
    // (a distance within the circuit's length).
    Vector3 target() const { return target_; }
    float routeDistance() const { return tracking_.routeDistance; }

    void PhysicsStep() override;
    static void Describe(Fields<WaypointFollower>& f);

  private:
    // The fastest speed from which the car can still slow for every turn ahead.
    float SpeedForTurnsAhead(const WaypointCircuit& c, float lookAhead) const;

    // The car's place on the route and the circuit it belongs to. A copy of the component (a
    // bot copied from a template) is a new car and finds its place afresh.
    struct Tracking {
        Tracking() = default;
        Tracking(const Tracking&) {}
        Tracking& operator=(const Tracking&) = delete;
        Handle circuit;
        float routeDistance = 0;
    };
    Tracking tracking_;
    Vector3 target_;
    float speedCap_ = std::numeric_limits<float>::infinity();
};

}  // namespace korvel
