/*
 * The trigger callbacks keep a flag for whether the player is in the volume, and the prompt and
 * the frame callback read it. The stay and frame callbacks ask the same InteractPress, which gives
 * a press out once per frame, so whichever asks first uses it and one press yields one can.
 */
#include "station/interactables/vending_machine.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"

namespace korvel {

void VendingMachine::BeforeFirstFrame() {
    LoadPromptFont(font);
    if (!sodaPrefab || !vendingMachine || !font)
        Log::Info(
            "Soda machine instance has variables not assigned in the inspector. This soda machine "
            "will not work..");
}

void VendingMachine::OnBodyStay(Collider& other) {
    if (!other.object().CompareTag("Player")) return;
    inZone = true;
    if (press_.Take()) Use();
}

void VendingMachine::EveryFrame() {
    if (inZone && press_.Take()) Use();
}

void VendingMachine::Use() {
    // Reported once before the first frame; a machine without can or sound stays silent.
    if (!sodaPrefab || !vendingMachine) return;
    PlayAtPoint(vendingMachine, placement().position());
    SceneObject& can = CurrentScene().Copy(*sodaPrefab);
    // Parenting comes first: the position set next is then measured from the machine, and replaces
    // the world placement kept here.
    can.SetParent(&object(), true);
    can.placement().SetLocalPosition(kCanPosition);
}

void VendingMachine::OnBodyLeave(Collider& other) {
    if (other.object().CompareTag("Player")) inZone = false;
}

void VendingMachine::GuiPass() {
    if (inZone) DrawCentredPrompt("Press E for a pop", font);
}

void VendingMachine::Describe(Fields<VendingMachine>& f) {
    f.Field("sodaPrefab", &VendingMachine::sodaPrefab);
    f.Field("vendingMachine", &VendingMachine::vendingMachine).Field("font", &VendingMachine::font);
    f.Field("inZone", &VendingMachine::inZone);
}

}  // namespace korvel
