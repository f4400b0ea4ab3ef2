// Respawner: a body tagged "Player" entering its trigger volume is put at the position of the
// scene object named "Respawn" (its rotation kept). Without such an object it says so once and
// leaves bodies alone.
#pragma once

#include "engine/component_api.h"

namespace korvel {

class Respawner : public Component {
  public:
    void BeforeFirstFrame() override;
    void OnBodyEnter(Collider& other) override;
    static void Describe(Fields<Respawner>& f);

  private:
    Ref<SceneObject> location;
};

}  // namespace korvel
