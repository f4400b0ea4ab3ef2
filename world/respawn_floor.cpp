#include "world/respawn_floor.h"

#include <algorithm>
#include <array>

#include "engine/physics/collider.h"
#include "packages/vehicle/vehicle_controller.h"
#include "packages/waypoints/waypoint_follower.h"
#include "world/car_respawn.h"

namespace korvel {

namespace {

constexpr float kScanInterval = 1;       // s between two looks for cars that came or went
constexpr float kStandingTilt = 25;      // degrees from upright a car may lean on a safe spot
constexpr float kStandingHeight = 1.5f;  // m its origin may be above the ground there
constexpr float kFootprint = 3;          // m ahead and behind its origin the ground must go on

// The lowest world height of a box in an object's axes.
float LowestCorner(const Placement& p, Vector3 center, Vector3 half) {
    float lowest = p.TransformPoint(center).y;
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                             i & 4 ? half.z : -half.z};
        lowest = std::min(lowest, p.TransformPoint(center + corner).y);
    }
    return lowest;
}

std::optional<float> LowestPoint(const Collider& c) {
    const Placement& p = c.object().placement();
    if (dynamic_cast<const TerrainCollider*>(&c)) return p.position().y;
    if (const auto* box = dynamic_cast<const BoxCollider*>(&c))
        return LowestCorner(p, box->center, box->size * 0.5f);
    if (const auto* mesh = dynamic_cast<const MeshCollider*>(&c))
        return mesh->mesh ? std::optional<float>(LowestCorner(p, mesh->mesh->bounds.center,
                                                              mesh->mesh->bounds.extents))
                          : std::nullopt;
    return std::nullopt;
}

// A bot's route is where it belongs; only cars without one need a remembered spot.
bool HasRoute(const VehicleController& car) {
    const auto* f = car.object().GetComponent<WaypointFollower>();
    return f && f->circuit && f->circuit->Length() > 0;
}

}  // namespace

std::optional<float> LowestGround(const Scene& scene) {
    std::optional<float> lowest;
    for (const SceneObject* o : scene.objects())
        for (const Collider* c : o->GetComponents<Collider>()) {
            if (c->isTrigger || c->attachedRigidBody() || !c->isActiveAndEnabled()) continue;
            const auto y = LowestPoint(*c);
            if (y && std::isfinite(*y)) lowest = lowest ? std::min(*lowest, *y) : *y;
        }
    return lowest;
}

void RespawnFloor::BeforeFirstFrame() {
    if (autoHeight)
        if (const auto ground = LowestGround(object().scene()))
            floorHeight = *ground - depthBelowGround;
    RefreshCars();
}

void RespawnFloor::RefreshCars() {
    sinceScan_ = 0;
    std::erase_if(cars_, [](const Watched& w) { return !w.car; });
    for (VehicleController* car : object().scene().FindComponentsOfType<VehicleController>()) {
        const bool known = std::any_of(cars_.begin(), cars_.end(),
                                       [car](const Watched& w) { return w.car.get() == car; });
        if (!known) cars_.push_back({car, car->placement().position(), car->placement().forward()});
    }
}

void RespawnFloor::RememberSafeSpots() {
    sinceSafeSpots_ = 0;
    for (Watched& w : cars_) {
        const VehicleController* car = w.car.get();
        if (!car || HasRoute(*car)) continue;
        const Placement& p = car->placement();
        const Vector3 at = p.position();
        if (!IsFinite(at) || Angle(p.up(), Vector3::Up()) > kStandingTilt) continue;
        // Ground under the middle and beyond both bumpers: a car put back here does not tip
        // over an edge it stood at.
        Vector3 along = p.forward();
        along.y = 0;
        along = along.Normalized() * kFootprint;
        const auto ground = GroundHeightBelow(at, 0.5f);
        const auto front = GroundHeightBelow(at + along, 0.5f);
        const auto back = GroundHeightBelow(at - along, 0.5f);
        if (ground && front && back && at.y - *ground < kStandingHeight &&
            at.y - std::min(*front, *back) < kStandingHeight + 1) {
            w.spot = at;
            w.heading = p.forward();
        }
    }
}

void RespawnFloor::EveryFrame() {
    const float dt = Time::frameTime();
    sinceScan_ += dt;
    sinceSafeSpots_ += dt;
    if (sinceScan_ >= kScanInterval) RefreshCars();
    if (sinceSafeSpots_ >= safeSpotInterval) RememberSafeSpots();
    for (Watched& w : cars_) {
        const VehicleController* car = w.car.get();
        if (!car || !car->isActiveAndEnabled()) continue;
        // Not above the floor (NaN included) is fallen.
        if (!(car->placement().position().y >= floorHeight)) Catch(w);
    }
}

void RespawnFloor::Catch(Watched& w) {
    VehicleController& car = *w.car;
    if (!RespawnOnRoute(car) || !IsFinite(car.placement().position()))
        RespawnCar(car, w.spot, w.heading);
    ++catches;
    Log::Info("\"" + car.object().path() + "\" fell below the floor and is back on the ground");
}

void RespawnFloor::Describe(Fields<RespawnFloor>& f) {
    using F = RespawnFloor;
    f.Field("autoHeight", &F::autoHeight).Field("depthBelowGround", &F::depthBelowGround);
    f.Field("floorHeight", &F::floorHeight).Field("safeSpotInterval", &F::safeSpotInterval);
    f.Field("catches", &F::catches);
}

}  // namespace korvel
