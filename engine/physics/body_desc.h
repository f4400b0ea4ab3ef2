// What a physics body is made from: its kind, shape, mass, placement, layer and user value.
// The physics world builds a live body from it (PhysicsWorld::CreateBody).
#pragma once

#include <cstdint>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/shapes.h"

namespace korvel {

enum class BodyType {
    Static,     // never moves by physics; may be placed by hand
    Dynamic,    // moved by forces, gravity and contacts
    Kinematic,  // moved only by hand; pushes dynamic bodies, is not pushed back
};

struct BodyDesc {
    BodyType type = BodyType::Static;
    // A trigger reports the bodies that enter, stay in and leave it, and blocks nothing.
    bool trigger = false;
    Shape shape;
    float mass = 1;  // kg, used while the body is dynamic (kept across kinematic switches)
    Vector3 position;
    Quaternion rotation;
    int layer = 0;                // 0..31
    std::uint64_t userValue = 0;  // opaque to the world; handed back in events and hits
    bool enabled = true;
    bool useGravity = true;
    float friction = 0.6f;
    float restitution = 0;
    float linearDamping = 0;       // fraction of linear velocity lost per second
    float angularDamping = 0.05f;  // fraction of angular velocity lost per second
};

}  // namespace korvel
