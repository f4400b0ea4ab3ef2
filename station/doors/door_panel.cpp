/*
 * Slides door leaves to a target taken from where they stand. A door set sets the targets once,
 * calls SlidePanels each frame and ends with SnapPanels, because each slide covers only a fraction
 * of what is left.
 */
#include "station/doors/door_panel.h"

namespace korvel {

void DoorPanel::Slide(float t) {
    placement().SetPosition(Slerp(placement().position(), targetValue, t));
}

// Relative to the present position, so panels should be at rest on their last target: z 10 opens
// to 9.2, and -0.8 leads back to 10.
void LeftDoor::SetDoorVector(float amt) {
    const Vector3 p = placement().position();
    targetValue = {p.x, p.y, p.z - amt};
}

void RightDoor::SetDoorVector(float amt) {
    const Vector3 p = placement().position();
    targetValue = {p.x, p.y, p.z + amt};
}

void LeftDoor::Describe(Fields<LeftDoor>& f) {
    f.Field<Vector3>("targetValue", &LeftDoor::targetValue);
}
void RightDoor::Describe(Fields<RightDoor>& f) {
    f.Field<Vector3>("targetValue", &RightDoor::targetValue);
}

void SlidePanels(List<Ref<RightDoor>>& right, List<Ref<LeftDoor>>& left, float t) {
    for (auto& r : right)
        if (r) r->Slide(t);
    for (auto& l : left)
        if (l) l->Slide(t);
}

void SnapPanels(List<Ref<RightDoor>>& right, List<Ref<LeftDoor>>& left) {
    for (auto& r : right)
        if (r) r->Snap();
    for (auto& l : left)
        if (l) l->Snap();
}

void SetPanelTargets(List<Ref<RightDoor>>& right, List<Ref<LeftDoor>>& left, float amt) {
    for (auto& r : right)
        if (r) r->SetDoorVector(amt);
    for (auto& l : left)
        if (l) l->SetDoorVector(amt);
}

}  // namespace korvel
