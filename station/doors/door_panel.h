// The panels of the subway cars' sliding doors. Each panel only computes its target position
// along the world z axis; a door set (TrainDoors, ParkedRailcar_Interaction) slides the panels
// towards their targets every frame and finally snaps them there.
#pragma once

#include "engine/component_api.h"

namespace korvel {

class DoorPanel : public Component {
  public:
    Vector3 targetValue;  // world position the panel slides to

    // One sliding step: the position vector (seen from the world origin) turns and scales
    // towards the target by the fraction t (limited to 0..1).
    void Slide(float t);
    // Puts the panel exactly on its target.
    void Snap() { placement().SetPosition(targetValue); }
};

// Moves towards -z when opening (a positive amount).
class LeftDoor : public DoorPanel {
  public:
    void SetDoorVector(float amt);
    static void Describe(Fields<LeftDoor>& f);
};

// Moves towards +z when opening (a positive amount).
class RightDoor : public DoorPanel {
  public:
    void SetDoorVector(float amt);
    static void Describe(Fields<RightDoor>& f);
};

// The panels of type T on `root` and every active object below it, in tree order.
template <typename T>
void CollectPanels(const SceneObject& root, List<Ref<T>>& out) {
    if (!root.activeInHierarchy()) return;
    for (T* t : root.GetComponents<T>()) out.push_back(t);
    for (const SceneObject* child : root.children()) CollectPanels(*child, out);
}

// One sliding step for every panel, right ones first; absent panels are passed over.
void SlidePanels(List<Ref<RightDoor>>& right, List<Ref<LeftDoor>>& left, float t);
void SnapPanels(List<Ref<RightDoor>>& right, List<Ref<LeftDoor>>& left);
// SetDoorVector(amt) on every right panel, then on every left panel. Each panel is set on its
// own, so a set with fewer left than right panels still moves all of them.
void SetPanelTargets(List<Ref<RightDoor>>& right, List<Ref<LeftDoor>>& left, float amt);

}  // namespace korvel
