// Puts traffic on a city raised at load: once the city's traffic circuits stand (the children
// of the object named `circuitsName`, each with a WaypointCircuit), every `everyNth` of them —
// nearest to `near` first, when set, so the player meets the traffic — gets a traffic route with
// `botsPerRoute` bots, spawning at a few of its own waypoints. The routes
// draw their bots from the scene's Traffic switch and run only while it is on.
#pragma once

#include <string>

#include "engine/component_api.h"

namespace korvel {

class CityTraffic : public Component {
  public:
    std::string circuitsName = "Circuits";
    Ref<SceneObject> near;
    int everyNth = 3;    // 1: a route on every circuit
    int maxRoutes = 12;  // at most this many routes
    int botsPerRoute = 2;
    float spawnDelay = 4;  // seconds between two spawns of one route
    float laneOffset = 0;  // the circuits already keep to the right-hand lane
    int spawnPointsPerRoute = 3;
    int routes = 0;  // read only: routes made

    void EveryFrame() override;
    static void Describe(Fields<CityTraffic>& f);

  private:
    bool done_ = false;
};

}  // namespace korvel
