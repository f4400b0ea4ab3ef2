// TrainDoors: the door set of the arriving train. The scene opens the doors when the train has
// stopped (the arrival animation's end event calls OpenDoors), which also marks the train as
// stopped; the train's leave sequence closes them and snaps them shut (Train1).
#pragma once

#include "engine/component_api.h"
#include "station/doors/door_panel.h"

namespace korvel {

class TrainDoors : public Component {
  public:
    bool doorsMoving = false;  // the panels slide towards their targets

    void BeforeFirstFrame() override;
    void EveryFrame() override;
    // Called by the scene (the arrival animation's end event), not by game code.
    void OpenDoors();
    void CloseDoors();
    // Puts every panel on its target; doorsMoving is left as it is.
    void SecureDoors();

    int rightDoorCount() const { return rightDoors.Count(); }
    int leftDoorCount() const { return leftDoors.Count(); }
    static void Describe(Fields<TrainDoors>& f);

  private:
    Sequence SnapOpen();

    List<Ref<RightDoor>> rightDoors;
    List<Ref<LeftDoor>> leftDoors;
};

}  // namespace korvel
