// Sliding door panels, the arriving train's door set and the parked railcar's doors.
#include "station/doors/door_panel.h"
#include "station/doors/parked_railcar_interaction.h"
#include "station/doors/train_doors.h"
#include "station/train/train1.h"
#include "tests/station/station_fixture.h"

namespace korvel::testing {
namespace {

// Checks how door panels move and where they end up, in three settings: single panels driven by
// hand, a train's door set, and a parked railcar worked with the E key. A command sets a target,
// frames slide the panel towards it and a snap ends the movement, so the checks compare z
// positions at chosen times. Left panels open towards negative z and right ones towards positive
// z. The door components find their panels once the engine runs, so the scene is put together
// before the first Step.
class Doors : public StationTest {
  protected:
    // The position is in world space and is set before the door component is added, so the panel
    // already stands in its place when the component arrives.
    template <typename T>
    T& Panel(SceneObject& parent, Vector3 at) {
        SceneObject& o = scene.CreateObject("Panel", &parent);
        o.placement().SetPosition(at);
        return o.AddComponent<T>();
    }
};

TEST_F(Doors, TargetsAreTakenFromWherePanelsAreNow) {
    SceneObject& car = scene.CreateObject("Car");
    LeftDoor& l = Panel<LeftDoor>(car, {1.5f, 1, -0.4f});
    RightDoor& r = Panel<RightDoor>(car, {1.5f, 1, 0.4f});
    l.SetDoorVector(0.8f);
    r.SetDoorVector(0.8f);
    // The same 0.8 is applied with opposite signs: -0.4 - 0.8 = -1.2 on the left, 0.4 + 0.8 = 1.2
    // on the right.
    EXPECT_EQ(l.targetValue, (Vector3{1.5f, 1, -1.2f}));
    EXPECT_EQ(r.targetValue, (Vector3{1.5f, 1, 1.2f}));
    // Halfway open, a close command aims 0.8 back from here, not from the open position.
    l.placement().SetPosition({1.5f, 1, -0.8f});
    l.SetDoorVector(-0.8f);
    // -0.8 + 0.8 = 0, whereas a target measured from the open position would be -1.2 + 0.8 = -0.4.
    EXPECT_NEAR(l.targetValue.z, 0.0f, 1e-6);
}

TEST_F(Doors, SlidingClosesAFixedShareOfTheGapAndNeverArrives) {
    SceneObject& car = scene.CreateObject("Car");
    LeftDoor& l = Panel<LeftDoor>(car, {1.5f, 1, -0.4f});
    l.SetDoorVector(0.8f);
    float gap = 0.8f;
    for (int i = 0; i < 30; ++i) {
        l.Slide(0.05f);
        const float now = Distance(l.placement().position(), l.targetValue);
        // Slide(0.05) covers 5 % of what is left, so 0.95 of the gap remains each time. After 30
        // rounds about 0.8 * 0.95^30 = 0.17 is still open.
        EXPECT_NEAR(now / gap, 0.95f, 0.01f);
        EXPECT_GT(now, 0);
        gap = now;
    }
    l.Snap();
    EXPECT_EQ(l.placement().position(), l.targetValue);
}

TEST_F(Doors, OpeningMarksTheTrainStoppedAtOnceAndSnapsAfterThreeSeconds) {
    SceneObject& train = scene.CreateObject("Train");
    Train1& t1 = train.AddComponent<Train1>();
    TrainDoors& doors = train.AddComponent<TrainDoors>();
    LeftDoor& l = Panel<LeftDoor>(train, {1.5f, 1, -0.4f});
    RightDoor& r = Panel<RightDoor>(train, {1.5f, 1, 0.4f});
    // TrainDoors was added before its panels, so it gets a frame to find them before it is counted
    // or commanded.
    Step();
    EXPECT_EQ(doors.leftDoorCount(), 1);
    EXPECT_EQ(doors.rightDoorCount(), 1);
    doors.OpenDoors();
    EXPECT_TRUE(t1.trainStopped);
    EXPECT_EQ(l.placement().position().z, -0.4f);  // nothing has moved yet
    Seconds(1);
    EXPECT_LT(l.placement().position().z, -0.4f);
    EXPECT_GT(r.placement().position().z, 0.4f);
    // 1 s + 2.1 s = 3.1 s, just past the snap.
    Seconds(2.1);
    // On the targets (the slide goes on, on the spot, until the train clears the flag).
    EXPECT_LT(Distance(l.placement().position(), {1.5f, 1, -1.2f}), 1e-4f);
    EXPECT_LT(Distance(r.placement().position(), {1.5f, 1, 1.2f}), 1e-4f);
    EXPECT_TRUE(doors.doorsMoving);  // the train clears it when it leaves
}

TEST_F(Doors, ASetWithFewerLeftThanRightPanelsMovesThemAll) {
    SceneObject& train = scene.CreateObject("Train");
    TrainDoors& doors = train.AddComponent<TrainDoors>();
    Panel<LeftDoor>(train, {1.5f, 1, -0.4f});
    RightDoor& r1 = Panel<RightDoor>(train, {1.5f, 1, 0.4f});
    // With one left and two right panels, a loop bounded by the left count would miss r2, and one
    // bounded by the right count would run past the left list.
    RightDoor& r2 = Panel<RightDoor>(train, {1.5f, 1, 4.4f});
    LogCapture log;
    Step();
    doors.CloseDoors();
    // No frame runs between the two calls, so no sliding has taken place and the panels must land
    // here: 0.4 - 0.8 = -0.4 and 4.4 - 0.8 = 3.6.
    doors.SecureDoors();
    EXPECT_NEAR(r1.placement().position().z, -0.4f, 1e-6);
    EXPECT_NEAR(r2.placement().position().z, 3.6f, 1e-6);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

class Railcar : public Doors {
  protected:
    // The trigger volume reaches 2 units from the holder along x and z, and from 0 to 3 in y. The
    // car starts without a parent, so that a test can see the railcar adopt it.
    void SetUp() override {
        SceneObject& holder = scene.CreateObject("Railcar");
        Zone(holder, {4, 3, 4}, {0, 1.5f, 0});
        car = &scene.CreateObject("Car");
        left = &Panel<LeftDoor>(*car, {1.5f, 1, -0.4f});
        right = &Panel<RightDoor>(*car, {1.5f, 1, 0.4f});
        railcar = &holder.AddComponent<ParkedRailcar_Interaction>();
        railcar->railCars = {car};
        railcar->doorSlideOpen = Clip("slide_open");
        railcar->doorSlideClose = Clip("slide_close");
    }
    SceneObject* car = nullptr;
    LeftDoor* left = nullptr;
    RightDoor* right = nullptr;
    ParkedRailcar_Interaction* railcar = nullptr;
};

TEST_F(Railcar, TakesItsCarsAndTheirPanelsAndSaysWhenItHasNoFont) {
    LogCapture log;
    Step();
    EXPECT_EQ(car->parent(), &railcar->object());
    EXPECT_EQ(railcar->rightDoors.Count(), 1);
    EXPECT_EQ(railcar->leftDoors.Count(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             "Font not assigned for ParkedRailcar interactions class. UI message "
                             "will not display properly."));
}

TEST_F(Railcar, WithoutCarsItReportsAndRemovesItself) {
    // Emptied before the first frame, since that is when the railcar takes up its cars.
    railcar->railCars.clear();
    LogCapture log;
    Step(2);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error,
                     "Parked Railcar class doesn't have any trains assigned in the inspector!"));
    EXPECT_FALSE(scene.FindComponentOfType<ParkedRailcar_Interaction>());
}

TEST_F(Railcar, EOpensForTwoSecondsIgnoresASecondPressAndThenCloses) {
    Body("Player", {0, 0, 0});
    Step(2);
    EXPECT_TRUE(railcar->inZone);
    Step();
    EXPECT_TRUE(Label("Press E to open/close railcar"));
    PressE();
    EXPECT_TRUE(railcar->isMoving);
    EXPECT_EQ(Playing("slide_open"), 1);
    Seconds(1);
    PressE();  // within the 2 s: ignored
    EXPECT_EQ(Playing("slide_close"), 0);
    Seconds(0.8);
    // At 50 steps a second and speed 1.2 each frame closes 2.4 % of the gap: most of the way.
    const float covered = (-0.4f - left->placement().position().z) / 0.8f;
    // Two presses of 2 frames, 1 s and 0.8 s make 94 frames. 0.976^94 is about 0.10, so about 0.90
    // is covered, inside both bounds.
    EXPECT_GT(covered, 0.85f);
    EXPECT_LT(covered, 1.0f);
    Seconds(0.2);
    EXPECT_FALSE(railcar->isMoving);
    EXPECT_TRUE(railcar->opened);
    // At 104 frames (2.08 s) sliding alone would still leave about 8 % of the gap, so exact
    // equality shows that the panels were put on their targets.
    EXPECT_EQ(left->placement().position().z, -1.2f);
    EXPECT_EQ(right->placement().position().z, 1.2f);
    PressE();
    EXPECT_EQ(Playing("slide_close"), 1);
    Seconds(2.1);
    EXPECT_FALSE(railcar->opened);
    // A tolerance is needed because -1.2 + 0.8 need not give exactly -0.4 in float.
    EXPECT_NEAR(left->placement().position().z, -0.4f, 1e-5);
}

TEST_F(Railcar, OutsideTheVolumeEDoesNothingAndNoPromptShows) {
    SceneObject& p = Body("Player", {0, 0, 0});
    Step(2);
    // The volume ends at x = 2. The player has been inside for two steps, so this tests leaving
    // and not merely being absent.
    p.placement().SetPosition({20, 0, 0});
    Step(2);
    EXPECT_FALSE(railcar->inZone);
    PressE();
    EXPECT_FALSE(railcar->isMoving);
    EXPECT_FALSE(Label("Press E to open/close railcar"));
}

TEST_F(Railcar, OnlyThePlayerCounts) {
    Body("Crate", {0, 0, 0}, "Untagged");
    Step(2);
    PressE();
    EXPECT_FALSE(railcar->inZone);
    EXPECT_FALSE(railcar->isMoving);
}

TEST_F(Railcar, APressInAFrameWithoutAPhysicsStepIsAnsweredOnce) {
    Body("Player", {0, 0, 0});
    Step(2);
    InputEvent down;
    down.key = Key::E;
    // The key-down belongs to this one frame, so the railcar has to react per frame and not per
    // physics step.
    engine.Frame(0.005f, {down});  // too short for a physics step
    EXPECT_TRUE(railcar->isMoving);
    EXPECT_EQ(Playing("slide_open"), 1);
}

}  // namespace
}  // namespace korvel::testing
