/*
 * Opens the passage for a while when a body enters, by switching off the colliders that
 * BeforeFirstFrame has gathered from the rotating parts.
 */
#include "station/interactables/gate.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"

namespace korvel {

void Gate::BeforeFirstFrame() {
    if (gates.empty()) {
        Log::Info("Gate has no rotating parts assigned in inspector. Ignoring this gate");
        object().RemoveComponent(*this);
        return;
    }
    boxColliders.clear();
    // An absent part gives a null entry, so the list stays parallel to gates; SetCollidersEnabled
    // passes over it.
    for (auto& part : gates)
        boxColliders.push_back(part ? part->GetComponentInChildren<BoxCollider>() : nullptr);
}

void Gate::OnBodyEnter(Collider&) {
    StartSequence(Open(), "Open");
}

Sequence Gate::Open() {
    PlayAtPoint(gateSound, placement().position());
    SetCollidersEnabled(false);
    co_await WaitSeconds{3};
    SetCollidersEnabled(true);
}

void Gate::SetCollidersEnabled(bool enabled) {
    for (auto& c : boxColliders)
        if (c) c->SetEnabled(enabled);
}

void Gate::Describe(Fields<Gate>& f) {
    f.Field("gateSound", &Gate::gateSound).Field("gates", &Gate::gates);
}

}  // namespace korvel
