/*
 * Tells whose body a collider is, by tag or by vehicle component, trying the collider's own object
 * first and then its rigid body's. The two ways are independent: a tagged object without a
 * VehicleController passes IsCarBody but gives null from CarOfBody.
 */
#include "world/car_tags.h"

#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "packages/vehicle/vehicle_controller.h"

namespace korvel {

bool HasBodyTag(const Collider& body, std::string_view tag) {
    if (body.object().CompareTag(tag)) return true;
    const RigidBody* rb = body.attachedRigidBody();
    return rb && rb->object().CompareTag(tag);
}

bool IsCarBody(const Collider& body) {
    return HasBodyTag(body, kPlayerTag) || HasBodyTag(body, kBotTag);
}

VehicleController* CarOfBody(const Collider& body) {
    if (auto* car = body.object().GetComponent<VehicleController>()) return car;
    const RigidBody* rb = body.attachedRigidBody();
    return rb ? rb->object().GetComponent<VehicleController>() : nullptr;
}

}  // namespace korvel
