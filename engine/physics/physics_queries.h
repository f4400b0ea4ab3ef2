// Scene-level physics queries for components: ray casts that answer with the collider hit.
// They ask the physics system of the running engine; without one every ray misses.
#pragma once

#include <limits>
#include <optional>

#include "engine/core/layers.h"
#include "engine/math/layer_mask.h"
#include "engine/math/vector3.h"

namespace korvel {

class Collider;

// A ray's hit on a collider.
struct RayHit {
    Vector3 point;                 // world
    Vector3 normal;                // unit, facing the ray's origin
    float distance = 0;            // metres from the origin
    Collider* collider = nullptr;  // never null in a hit
};

namespace Physics {

// The nearest collider along the ray within maxDistance (infinity allowed) on a layer of the
// mask; the default mask skips "Ignore Raycast". Triggers are hit too. Disabled, deactivated
// and destroyed-at-once colliders are never hit; a zero direction hits nothing. Objects moved
// by hand on an earlier frame are found where they are; within the frame of the move, call
// SyncPlacements first.
std::optional<RayHit> Raycast(Vector3 origin, Vector3 direction,
                              float maxDistance = std::numeric_limits<float>::infinity(),
                              LayerMask mask = Layers::DefaultRaycastMask());

// See PhysicsSystem::SyncPlacements; nothing without a physics system.
void SyncPlacements();

}  // namespace Physics

}  // namespace korvel
