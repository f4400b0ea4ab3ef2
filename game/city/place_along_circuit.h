// Puts a game's objects on the roads of a city raised at load: once the city's traffic circuits
// stand (children of the object named `circuitsName`), it picks the circuit named `circuit`, or
// else the one passing closest to `near` among those at least `minLength` metres long, and sets
// each of `targets` in turn along it, `spacing` metres apart (0: spread evenly over the whole
// circuit) from `startDistance`, `lift` metres above the road and facing the way of travel.
// Used for the pick-up spots, the jerrycans and the checkpoint chain.
#pragma once

#include <string>

#include "engine/component_api.h"

namespace korvel {

class PlaceAlongCircuit : public Component {
  public:
    std::string circuitsName = "Circuits";
    std::string circuit;  // empty: the closest long circuit to `near`
    Ref<SceneObject> near;
    float minLength = 400;
    List<Ref<SceneObject>> targets;
    float startDistance = 40;  // metres along the circuit from its point closest to `near`
    float spacing = 0;
    float lift = 0;
    bool placed = false;  // read only

    void EveryFrame() override;
    static void Describe(Fields<PlaceAlongCircuit>& f);
};

}  // namespace korvel
