/*
 * Answers a press from either the physics callback or the frame update, both through the same
 * press_, and counts and sounds it in Use. EveryFrame acts only after OnBodyStay has seen the
 * player.
 */
#include "station/interactables/ticket_machine.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"

namespace korvel {

void TicketMachine::OnBodyStay(Collider& other) {
    if (!other.object().CompareTag("Player")) return;
    inZone = true;
    if (press_.Take()) Use();
}

// A press in a frame without a physics step is answered here.
void TicketMachine::EveryFrame() {
    if (inZone && press_.Take()) Use();
}

void TicketMachine::Use() {
    ++tickets_;
    PlayAtPoint(ticketing, placement().position());
}

void TicketMachine::OnBodyLeave(Collider&) {
    // If the player is still inside, the next OnBodyStay sets it again.
    inZone = false;
}

void TicketMachine::GuiPass() {
    if (inZone) DrawCentredPrompt("Press E to interact", font);
}

void TicketMachine::Describe(Fields<TicketMachine>& f) {
    f.Field("ticketing", &TicketMachine::ticketing).Field("font", &TicketMachine::font);
    f.Field("inZone", &TicketMachine::inZone);
}

}  // namespace korvel
