// The scene-wide switch for the computer-driven cars and the pool of their templates. The game
// controller switches it on when a game opens; the waypoint routes read it and draw bot
// templates from it.
#pragma once

#include "engine/component_api.h"
#include "packages/waypoints/waypoint_circuit.h"

namespace korvel {

class Traffic : public Component {
  public:
    // The switch of the current scene (the last one created wins).
    static inline Ref<Traffic> Instance;

    bool isEnable = false;               // routes spawn and time bots only while true
    bool debugModeWaypoint = false;      // show the waypoint markers
    List<Ref<WaypointCircuit>> routes;   // the scene's routes; not read by game code
    List<Ref<SceneObject>> botsPrefabs;  // bot car templates ("template:Folder/Name")

    void OnCreate() override;

    // A uniformly random entry of botsPrefabs; absent when the list is empty.
    Ref<SceneObject> GetRandomBotPrefab() const;

    static void Describe(Fields<Traffic>& f);
};

}  // namespace korvel
