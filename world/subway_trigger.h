// A subway zone: when the player's car enters it, one list of objects is switched to
// activeState and the other to its opposite, so a part of the world shows or hides.
#pragma once

#include "engine/component_api.h"

namespace korvel {

class Collider;

class SubwayTrigger : public Component {
  public:
    bool activeState = false;
    List<Ref<SceneObject>> subwayObjects;      // switched to activeState
    List<Ref<SceneObject>> deactivateObjects;  // switched to !activeState

    void OnBodyEnter(Collider& other) override;
    static void Describe(Fields<SubwayTrigger>& f);
};

}  // namespace korvel
