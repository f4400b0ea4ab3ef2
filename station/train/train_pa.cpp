/*
 * Entering and leaving mirror each other: the ambient volume goes to 0.1 and back to 1, and the
 * body is attached to the zone's object, then returned to the scene root.
 */
#include "station/train/train_pa.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "station/train/ride_along.h"

namespace korvel {

void Train_PA::OnBodyEnter(Collider& other) {
    ambient->volume = 0.1f;
    PlayAtPoint(announcement, other.placement().position());
    RideWith(other.object(), &object());
}

void Train_PA::OnBodyLeave(Collider& other) {
    ambient->volume = 1;
    RideWith(other.object(), nullptr);
}

void Train_PA::Describe(Fields<Train_PA>& f) {
    f.Field("announcement", &Train_PA::announcement).Field("ambient", &Train_PA::ambient);
}

}  // namespace korvel
