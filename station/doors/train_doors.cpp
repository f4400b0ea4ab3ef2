/*
 * Opens and closes the train's panels by setting relative targets and letting EveryFrame slide
 * them. OpenDoors also starts a sequence that snaps them after 3 s, while CloseDoors leaves the
 * final SecureDoors to its caller.
 */
#include "station/doors/train_doors.h"

#include "station/train/train1.h"

namespace korvel {

void TrainDoors::BeforeFirstFrame() {
    rightDoors.clear();
    leftDoors.clear();
    CollectPanels(object(), rightDoors);
    CollectPanels(object(), leftDoors);
}

void TrainDoors::EveryFrame() {
    if (doorsMoving) SlidePanels(rightDoors, leftDoors, Time::frameTime());
}

void TrainDoors::OpenDoors() {
    SetPanelTargets(rightDoors, leftDoors, 0.8f);
    doorsMoving = true;
    StartSequence(SnapOpen(), "SnapOpen");
    if (Train1* train = CurrentScene().FindComponentOfType<Train1>()) train->trainStopped = true;
}

Sequence TrainDoors::SnapOpen() {
    co_await WaitSeconds{3};
    // Without a speed factor about 5% of the way is left after 3 s, which this snap makes up.
    SecureDoors();
}

void TrainDoors::CloseDoors() {
    SetPanelTargets(rightDoors, leftDoors, -0.8f);
    doorsMoving = true;
}

void TrainDoors::SecureDoors() {
    SnapPanels(rightDoors, leftDoors);
}

void TrainDoors::Describe(Fields<TrainDoors>& f) {
    f.Field("doorsMoving", &TrainDoors::doorsMoving);
    f.Operation("OpenDoors", &TrainDoors::OpenDoors);
    f.Operation("CloseDoors", &TrainDoors::CloseDoors);
    f.Operation("SecureDoors", &TrainDoors::SecureDoors);
}

}  // namespace korvel
