// What the physics world reports: contact and trigger events after a step, and ray-cast hits.
#pragma once

#include <cstdint>

#include "engine/math/vector3.h"
#include "engine/physics/body_id.h"

namespace korvel {

enum class PhysicsEventKind {
    CollisionBegin,  // two solid bodies started touching
    TriggerEnter,    // a body started overlapping a trigger
    TriggerStay,     // ... is still overlapping it (every step after the enter)
    TriggerLeave,    // ... stopped overlapping it, was disabled or was destroyed
};

// For trigger events `a` is the trigger (the older of the two when both are triggers); for
// collisions `a` is the older body. A side whose body was destroyed before the event was
// handed out is the null id; its user value is still given. Events never name a destroyed
// body.
struct PhysicsEvent {
    PhysicsEventKind kind = PhysicsEventKind::CollisionBegin;
    BodyId a, b;
    std::uint64_t userA = 0, userB = 0;
    Vector3 point;   // CollisionBegin: a contact point (world)
    Vector3 normal;  // CollisionBegin: the contact normal, pointing from b towards a
};

struct RaycastHit {
    Vector3 point;
    Vector3 normal;      // unit, facing the ray's origin
    float distance = 0;  // metres from the origin
    BodyId body;
    std::uint64_t userValue = 0;
};

}  // namespace korvel
