/*
 * Publishes the component through its static Instance when created, and offers its fields by name
 * through Describe.
 */
#include "world/traffic.h"

namespace korvel {

void Traffic::OnCreate() {
    PublishInstance(Instance, *this);
}

Ref<SceneObject> Traffic::GetRandomBotPrefab() const {
    // An empty list has no valid index to draw.
    if (botsPrefabs.empty()) return {};
    return botsPrefabs[Random::Range(0, botsPrefabs.Count())];
}

void Traffic::Describe(Fields<Traffic>& f) {
    f.Field("isEnable", &Traffic::isEnable).Field("debugModeWaypoint", &Traffic::debugModeWaypoint);
    f.Field("routes", &Traffic::routes).Field("botsPrefabs", &Traffic::botsPrefabs);
}

}  // namespace korvel
