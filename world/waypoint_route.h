// One traffic route: keeps up to itemPerRoute bots alive on the waypoint circuit of its own
// object, spawning one at a time at a random spawn point, at most one per itemSpawnDelay
// seconds, and only while the scene's traffic is on. Bots are copies of the traffic switch's
// templates; each gets the route's circuit (and lane) on its waypoint follower.
#pragma once

#include "engine/component_api.h"
#include "packages/waypoints/waypoint_circuit.h"

namespace korvel {

class Traffic;

class WaypointRoute : public Component {
  public:
    // The route created last (no game code reads it).
    static inline Ref<WaypointRoute> Instance;

    List<Ref<SceneObject>> spawnPoints;  // placements where new bots appear
    int itemPerRoute = 3;                // most live bots of this route
    float itemSpawnDelay = 5;            // seconds between two spawns, at least
    List<Ref<SceneObject>> itemList;     // the bots of this route, in spawn order
    float laneOffset = 0;                // m right of the circuit's line the bots drive
    // A spawn waits while a car stands within this many metres of the chosen point.
    float spawnClearance = 6;

    // Removes the bot from itemList (first occurrence) and destroys it at the end of the
    // frame; an object not in the list is destroyed and the list stays as it is.
    void RemoveItem(Ref<SceneObject> item);

    void OnCreate() override;
    void BeforeFirstFrame() override;
    void EveryFrame() override;
    static void Describe(Fields<WaypointRoute>& f);

    bool delaying() const { return startTimer; }
    float delayElapsed() const { return currentTimer; }
    WaypointCircuit* circuit() const { return currentCircuit.get(); }

  private:
    void SpawnBot();
    bool SpotTaken(Vector3 spot) const;

    bool startTimer = false;  // the spawn delay runs
    float currentTimer = 0;   // seconds of running traffic since the last spawn
    Ref<WaypointCircuit> currentCircuit;
    Ref<Traffic> gs;
    bool warned_ = false;  // a route that cannot spawn says so once
};

}  // namespace korvel
