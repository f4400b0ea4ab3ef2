/*
 * Forwards queries to the current physics system, looked up on each call and never cached.
 */
#include "engine/physics/physics_queries.h"

#include "engine/physics/physics_system.h"

namespace korvel::Physics {

std::optional<RayHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                              LayerMask mask) {
    // Null without a current engine or an installed physics system.
    PhysicsSystem* system = CurrentPhysicsSystem();
    return system ? system->Raycast(origin, direction, maxDistance, mask) : std::nullopt;
}

void SyncPlacements() {
    if (PhysicsSystem* system = CurrentPhysicsSystem()) system->SyncPlacements();
}

}  // namespace korvel::Physics
