// A checkpoint's pass detection: while a game runs and this object is the controller's next
// checkpoint, the driven car coming within `radius` metres of it passes it
// (KorvelGame::NextCheckpoint with this object). Works on positions, so it needs no physics.
#pragma once

#include "engine/component_api.h"

namespace korvel {

class CheckpointGate : public Component {
  public:
    float radius = 4;  // metres from the checkpoint's position to the car's

    void EveryFrame() override;
    static void Describe(Fields<CheckpointGate>& f);
};

}  // namespace korvel
