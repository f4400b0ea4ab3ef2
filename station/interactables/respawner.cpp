/*
 * Looks up the respawn point once before the first frame and moves the player there on entry.
 */
#include "station/interactables/respawner.h"

#include "engine/physics/collider.h"

namespace korvel {

void Respawner::BeforeFirstFrame() {
    location = CurrentScene().FindByName("Respawn");
    if (!location)
        Log::Warning("Respawner found no object named \"Respawn\"; the player is not moved");
}

void Respawner::OnBodyEnter(Collider& other) {
    if (!location || !other.object().CompareTag("Player")) return;
    // Read at each entry, so a respawn point that has moved is followed.
    other.object().placement().SetPosition(location->placement().position());
}

void Respawner::Describe(Fields<Respawner>& f) {
    f.Field("location", &Respawner::location);
}

}  // namespace korvel
