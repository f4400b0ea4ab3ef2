// The driving rules of one bot on top of its waypoint follower: it slows behind a car ahead of
// it (another bot ahead on the same circuit and lane, or any car a ray straight ahead finds),
// so that a queue stops bumper to bumper instead of ramming; and it is put back in its lane
// on its route when it has left the route, turned over or stood stuck for a while.
// Added by the traffic routes to every bot they spawn, so any car template drives as a bot.
#pragma once

#include <vector>

#include "engine/component_api.h"

namespace korvel {

class VehicleController;
class WaypointFollower;

class TrafficBot : public Component {
  public:
    float lookAhead = 30;            // m ahead the bot watches for cars
    float stopGap = 2.5f;            // m bumper to bumper it keeps to a car that stops
    float carLength = 4.2f;          // m centre to bumper to bumper, for bots on the circuit
    float maxDistanceFromRoute = 8;  // m off its lane before it counts as off the route
    float maxTilt = 60;              // degrees from upright before it counts as turned over
    float resetDelay = 2;            // s off the route or turned over before it is put back
    float stuckResetTime = 12;       // s standing still with a clear road before it is put back

    // Read-outs: the free road ahead (m, bumper to bumper; -1 when nothing is within
    // lookAhead), the speed the bot allows itself for it, and how often it was put back.
    float carAhead = -1;
    float allowedSpeed = -1;
    int resets = 0;

    // Puts the bot back in its lane at its place on the route, stopped; false without a route.
    bool ResetOntoRoute();

    void OnEnabled() override;
    void OnDisabled() override;
    void PhysicsStep() override;
    static void Describe(Fields<TrafficBot>& f);

    // The live bots, for the distance check between bots of one circuit.
    static const std::vector<Ref<TrafficBot>>& Live();

  private:
    // Free distance to the nearest car ahead and that car's speed along our heading.
    bool FindCarAhead(const WaypointFollower& follower, const VehicleController& car, float& gap,
                      float& speedAhead) const;
    void WatchForReset(const WaypointFollower& follower, const VehicleController& car,
                       bool blocked);

    float offRouteTime_ = 0;
    float overturnedTime_ = 0;
    float stuckTime_ = 0;
};

}  // namespace korvel
