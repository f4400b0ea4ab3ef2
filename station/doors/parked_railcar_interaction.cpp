/*
 * Turns a key press in the zone into one timed door movement. OnBodyStay and EveryFrame both look
 * for the press and pass it to Command, which sets targets and starts Snap. EveryFrame slides the
 * panels while isMoving holds, and Snap ends the movement and flips opened.
 */
#include "station/doors/parked_railcar_interaction.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"

namespace korvel {

void ParkedRailcar_Interaction::BeforeFirstFrame() {
    if (railCars.empty()) {
        Log::Error("Parked Railcar class doesn't have any trains assigned in the inspector!");
        object().RemoveComponent(*this);  // takes effect at the end of the frame
    }
    LoadPromptFont(font);
    if (!font)
        Log::Info(
            "Font not assigned for ParkedRailcar interactions class. UI message will not display "
            "properly.");
    // The cars have to be children before the panels are collected, since CollectPanels searches
    // only this object's tree.
    for (auto& car : railCars)
        if (car) car->SetParent(&object(), true);
    rightDoors.clear();
    leftDoors.clear();
    CollectPanels(object(), rightDoors);
    CollectPanels(object(), leftDoors);
}

void ParkedRailcar_Interaction::EveryFrame() {
    // Each frame covers a share of the remaining way: 2% at the default speed and 60 frames per
    // second.
    if (isMoving) SlidePanels(rightDoors, leftDoors, Time::frameTime() * speed);
    // A press in a frame without a physics step is not lost.
    if (inZone && !isMoving && press_.Take()) Command(playerPosition);
}

void ParkedRailcar_Interaction::OnBodyStay(Collider& other) {
    if (!other.object().CompareTag("Player")) return;
    inZone = true;
    playerPosition = other.placement().position();
    if (!isMoving && press_.Take()) Command(other.placement().position());
}

void ParkedRailcar_Interaction::Command(Vector3 at) {
    // opened keeps the old state until Snap flips it, so here it selects both the opposite target
    // and the matching sound.
    SetDoorVector(!opened);
    isMoving = true;
    StartSequence(Snap(), "Snap");
    playerPosition = at;
    PlayAtPoint(opened ? doorSlideClose : doorSlideOpen, playerPosition);
}

Sequence ParkedRailcar_Interaction::Snap() {
    co_await WaitSeconds{2};
    isMoving = false;
    opened = !opened;
    // About 9% of the way, 0.07 of 0.8 units, is still left after 2 s at the default speed; the
    // snap closes it so that the next relative targets start from exact positions.
    SnapPanels(rightDoors, leftDoors);
}

void ParkedRailcar_Interaction::OnBodyLeave(Collider& other) {
    if (other.object().CompareTag("Player")) inZone = false;
}

void ParkedRailcar_Interaction::GuiPass() {
    if (inZone) DrawCentredPrompt("Press E to open/close railcar", font);
}

void ParkedRailcar_Interaction::SetDoorVector(bool open) {
    SetPanelTargets(rightDoors, leftDoors, open ? 0.8f : -0.8f);
}

void ParkedRailcar_Interaction::Describe(Fields<ParkedRailcar_Interaction>& f) {
    using P = ParkedRailcar_Interaction;
    f.Field("railCars", &P::railCars).Field("speed", &P::speed).Field("font", &P::font);
    f.Field("rightDoors", &P::rightDoors).Field("leftDoors", &P::leftDoors);
    f.Field("opened", &P::opened).Field("isMoving", &P::isMoving);
    f.Field("doorSlideOpen", &P::doorSlideOpen).Field("doorSlideClose", &P::doorSlideClose);
    f.Field("playerPosition", &P::playerPosition).Field("inZone", &P::inZone);
}

}  // namespace korvel
