/*
 * Switches two lists of objects to opposite states on the player's entry; leaving the zone changes
 * nothing back.
 */
#include "world/subway_trigger.h"

#include "world/car_tags.h"

namespace korvel {

void SubwayTrigger::OnBodyEnter(Collider& other) {
    if (!HasBodyTag(other, kPlayerTag)) return;
    for (const Ref<SceneObject>& o : subwayObjects)
        if (o) o->SetActive(activeState);
    // Runs second, so an object in both lists ends up at !activeState.
    for (const Ref<SceneObject>& o : deactivateObjects)
        if (o) o->SetActive(!activeState);
}

void SubwayTrigger::Describe(Fields<SubwayTrigger>& f) {
    f.Field("activeState", &SubwayTrigger::activeState)
        .Field("subwayObjects", &SubwayTrigger::subwayObjects)
        .Field("deactivateObjects", &SubwayTrigger::deactivateObjects);
}

}  // namespace korvel
