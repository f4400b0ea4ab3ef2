/*
 * Simulates a car as one dynamic chassis body with a ray cast down for each wheel, using Bullet's
 * raycast vehicle for suspension and tyre forces. SetInput only stores the inputs; inside the
 * physics step, Bullet calls Action, whose Update turns them into steering, engine force and brake
 * per wheel, applies drag, and then runs Bullet's vehicle. The chassis belongs to the PhysicsWorld
 * and stays there when the vehicle is destroyed. If the chassis goes first, the vehicle detaches:
 * speed and wheel count read zero and inputs have no effect.
 */
#include "engine/physics/raycast_vehicle.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine_error.h"
#include "engine/math/scalar.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_internal.h"

namespace korvel {

using physics_detail::BodyData;
using physics_detail::FromBt;
using physics_detail::RayFilter;
using physics_detail::ToBt;

namespace {

// NaN counts as no input, so it cannot reach the forces; infinity is held to the nearer limit.
float Limit(float v, float lo, float hi) {
    return std::isnan(v) ? 0.0f : Clamp(v, lo, hi);
}

// Below this speed (m/s) a negative throttle reverses instead of braking, and the other way.
constexpr float kDirectionChangeSpeed = 0.5f;

}  // namespace

// The caller creates the body from this and passes its id to RaycastVehicle. chassisCenter shifts
// the box relative to the body's origin, from which the wheel positions are measured.
BodyDesc ChassisBodyDesc(const VehicleSettings& settings, Vector3 position, Quaternion rotation) {
    BodyDesc d;
    d.type = BodyType::Dynamic;
    d.mass = settings.mass;
    d.shape = Shape(BoxShape{settings.chassisHalfExtents}, settings.chassisCenter);
    d.position = position;
    d.rotation = rotation;
    d.friction = 0.5f;
    d.angularDamping = 0.1f;
    return d;
}

// The raycaster, the action and the world's observer list all hold pointers to this object, so it
// must stay at one address; the unique_ptr in RaycastVehicle sees to that.
struct RaycastVehicle::Impl : physics_detail::BodyObserver {
    // Wheel rays: solid bodies other than the chassis on layers the chassis collides with.
    struct Raycaster : btVehicleRaycaster {
        Impl* owner = nullptr;
        void* castRay(const btVector3& from, const btVector3& to,
                      btVehicleRaycasterResult& result) override {
            // Looked up again for each ray, so a change of the chassis's layer counts from the
            // next ray on.
            const BodyData* chassis = owner->world->Find(owner->chassis);
            if (!chassis) return nullptr;
            RayFilter filter;
            filter.hitTriggers = false;
            // A wheel ray can start inside the chassis box and would otherwise hit the car itself.
            filter.exclude = chassis->body.get();
            filter.collideWithLayer = chassis->layer;
            auto r = owner->world->CastRay(from, to, filter);
            if (!r.hit) return nullptr;
            result.m_hitPointInWorld = r.point;
            result.m_hitNormalInWorld = r.normal;
            result.m_distFraction = r.fraction;
            // Bullet only tests the pointer for a hit.
            return const_cast<btCollisionObject*>(r.object);
        }
    };
    // The vehicle's step inside Bullet's step: inputs, resistances, then Bullet's vehicle.
    struct Action : btActionInterface {
        Impl* owner = nullptr;
        void updateAction(btCollisionWorld*, btScalar dt) override { owner->Update(dt); }
        void debugDraw(btIDebugDraw*) override {}
    };

    // Null once detached. It is cleared together with `vehicle`, so a world that is set means a
    // vehicle that is set.
    PhysicsWorld::Impl* world = nullptr;
    BodyId chassis;
    VehicleSettings settings;
    float throttle = 0, brake = 0, steer = 0;
    float steerAngle = 0;  // degrees, current wheel angle of the steered wheels
    Raycaster raycaster;
    Action action;
    // Holds plain pointers to the chassis's Bullet body and to the raycaster, so it has to go
    // before that body is freed.
    std::unique_ptr<btRaycastVehicle> vehicle;

    void Attach() {
        BodyData& d = world->Get(chassis);
        btRaycastVehicle::btVehicleTuning tuning;
        vehicle = std::make_unique<btRaycastVehicle>(tuning, d.body.get(), &raycaster);
        // Right, up and forward are the x, y and z axes.
        vehicle->setCoordinateSystem(0, 1, 2);
        // Wheels are added in settings order, so Bullet's wheel i is settings.wheels[i]; Update
        // depends on this.
        for (const WheelSettings& w : settings.wheels) {
            // Bullet's wheel forward is up x axle: with the axle along -x it is +z.
            btWheelInfo& info =
                vehicle->addWheel(ToBt(w.position), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                  std::max(0.0f, w.suspensionRestLength), std::max(0.01f, w.radius),
                                  tuning, w.steered);
            info.m_suspensionStiffness = w.suspensionStiffness;
            info.m_wheelsDampingCompression = w.dampingCompression;
            info.m_wheelsDampingRelaxation = w.dampingRelaxation;
            // Bullet wants centimetres here: 0.3 m becomes 30.
            info.m_maxSuspensionTravelCm = std::max(0.0f, w.maxSuspensionTravel) * 100.0f;
            info.m_maxSuspensionForce = w.maxSuspensionForce;
            info.m_frictionSlip = w.friction;
            info.m_rollInfluence = w.rollInfluence;
        }
        world->world->addAction(&action);
        world->observers.push_back(this);
    }

    // Does nothing the second time, so the destructor may call it after the chassis has already
    // gone. The action comes out first, so that no step can reach a vehicle that is being freed.
    void Detach() {
        if (!world) return;
        world->world->removeAction(&action);
        std::erase(world->observers, this);
        vehicle.reset();
        world = nullptr;
    }

    void OnBodyDestroyed(BodyId id) override {
        // The world reports each destroyed body, not just the chassis.
        if (id == chassis) Detach();
    }
    void OnWorldDestroyed() override { Detach(); }

    BodyData* Body() const { return world ? world->Find(chassis) : nullptr; }

    // Along the car's own floor: the chassis going up and down on its springs (a resting car
    // takes a step of gravity every step and is pushed back up) is no speed.
    float SignedSpeed() const {
        const BodyData* d = Body();
        if (!d) return 0;
        const btVector3 v = d->body->getLinearVelocity();
        const btMatrix3x3& axes = d->body->getWorldTransform().getBasis();
        const btVector3 up = axes.getColumn(1);
        // Removes the part along the car's up axis and takes the length of the rest, so sideways
        // sliding counts: 3 m/s sideways and 4 m/s forward give 5. The sign comes from the forward
        // axis alone.
        const float s = (v - up * v.dot(up)).length();
        return v.dot(axes.getColumn(2)) < 0 ? -s : s;
    }

    // With limits of 35 degrees at rest and 10 at 60 m/s, a car at 30 m/s may steer 22.5 degrees.
    // A highSpeedSteerSpeed of zero or less gives the high-speed limit at every speed.
    float SteerLimit(float speed) const {
        const float t = settings.highSpeedSteerSpeed > 0
                            ? Clamp01(std::fabs(speed) / settings.highSpeedSteerSpeed)
                            : 1.0f;
        return LerpUnclamped(settings.maxSteerAngle, settings.highSpeedSteerAngle, t);
    }

    void Update(float dt) {
        BodyData* d = Body();
        // A chassis that is disabled or not dynamic gets no forces, and the steering angle stays
        // where it was.
        if (!d || !d->inWorld || d->type != BodyType::Dynamic) return;
        btRigidBody& body = *d->body;
        const float speed = SignedSpeed();

        // Steering turns towards the input at a limited rate; less lock at speed.
        const float target = steer * SteerLimit(speed);
        // At 120 degrees per second and a step of 0.02 s the wheels turn at most 2.4 degrees per
        // step, so going from 0 to 30 takes 13 steps.
        const float maxTurn = settings.steerSpeed * dt;
        steerAngle += Clamp(target - steerAngle, -maxTurn, maxTurn);

        // A throttle against the motion brakes until the car has (nearly) stopped.
        float engine = 0, braking = brake;
        if (throttle > 0) {
            if (speed < -kDirectionChangeSpeed)
                braking = std::max(braking, throttle);
            else
                engine = throttle * settings.engineForce;
        } else if (throttle < 0) {
            // At 10 m/s, a throttle of -0.6 with a brake of 0.2 brakes at 0.6. Once the car is
            // down to 0.5 m/s the same throttle drives it backwards, until maxReverseSpeed is
            // reached and the engine force drops to zero.
            if (speed > kDirectionChangeSpeed)
                braking = std::max(braking, -throttle);
            else if (speed > -settings.maxReverseSpeed)
                engine = throttle * settings.reverseForce;
        }
        // Braking wins over the engine: full throttle with a brake of 0.1 gives no engine force.
        if (braking > 0) engine = 0;

        // Engine and brake force are totals for the car, shared evenly: 6000 N over two driven
        // wheels is 3000 N each. The counts also guard the divisions below.
        int driven = 0, braked = 0;
        for (const WheelSettings& w : settings.wheels) {
            driven += w.driven;
            braked += w.braked;
        }
        bool grounded = false;
        for (int i = 0; i < vehicle->getNumWheels(); ++i) {
            const WheelSettings& w = settings.wheels[static_cast<std::size_t>(i)];
            btWheelInfo& info = vehicle->getWheelInfo(i);
            info.m_steering = w.steered ? steerAngle * kDegToRad : 0.0f;
            info.m_engineForce = w.driven && driven ? engine / static_cast<float>(driven) : 0.0f;
            // Bullet's brake is the most impulse a wheel may take per step.
            info.m_brake = w.braked && braked
                               ? braking * settings.brakeForce / static_cast<float>(braked) * dt
                               : 0.0f;
            // Contact is still that of the previous step, as this step's rays are cast by
            // updateVehicle at the end.
            grounded = grounded || info.m_raycastInfo.m_isInContact;
        }

        // Air drag and rolling resistance, as an impulse for this step.
        const btVector3 v = body.getLinearVelocity();
        const float s = v.length();
        // Keeps the division by s below away from zero.
        if (s > 1e-4f) {
            // Drag grows with the square of the speed: a coefficient of 0.5 at 30 m/s gives 450 N,
            // an impulse of 9 N s in a step of 0.02 s.
            float resist = settings.dragCoefficient * s * s;
            // Rolling resistance fades in below 0.5 m/s so a stopped car does not jitter.
            if (grounded) resist += settings.rollingResistance * std::min(1.0f, s / 0.5f);
            const float impulse = std::min(resist * dt, s * d->mass);  // never reverses it
            body.applyCentralImpulse(-v / s * impulse);
        }
        // Last, because it reads the steering, engine force and brake set on the wheels above.
        vehicle->updateVehicle(dt);
    }
};

RaycastVehicle::RaycastVehicle(PhysicsWorld& world, BodyId chassis, const VehicleSettings& settings)
    : impl_(std::make_unique<Impl>()) {
    Impl& v = *impl_;
    v.world = &world.impl();
    v.chassis = chassis;
    v.settings = settings;
    v.raycaster.owner = &v;
    v.action.owner = &v;
    BodyData& d = v.world->Get(chassis);  // EngineError for a stale id
    // SetInput does not wake the body, so a chassis that fell asleep would not react to the
    // throttle.
    d.neverSleep = true;
    world.SetMass(chassis, settings.mass);
    world.SetType(chassis, BodyType::Dynamic);
    // SetType returns early for a body that is already dynamic, so neverSleep would not reach
    // Bullet without this call.
    v.world->ApplyKind(d);
    v.Attach();
}

RaycastVehicle::~RaycastVehicle() {
    impl_->Detach();
}

bool RaycastVehicle::IsAttached() const {
    return impl_->Body() != nullptr;
}
BodyId RaycastVehicle::Chassis() const {
    return impl_->chassis;
}
const VehicleSettings& RaycastVehicle::Settings() const {
    return impl_->settings;
}

// Inputs are held until the next call and take effect in the next step.
void RaycastVehicle::SetInput(float throttle, float brake, float steer) {
    impl_->throttle = Limit(throttle, -1, 1);
    impl_->brake = Limit(brake, 0, 1);
    impl_->steer = Limit(steer, -1, 1);
}
float RaycastVehicle::Throttle() const {
    return impl_->throttle;
}
float RaycastVehicle::Brake() const {
    return impl_->brake;
}
float RaycastVehicle::Steer() const {
    return impl_->steer;
}

float RaycastVehicle::Speed() const {
    return impl_->SignedSpeed();
}

// Reads wheel 0, so that wheel has to be a steered one for the angle to show. It changes only when
// a step runs.
float RaycastVehicle::SteeringAngle() const {
    if (!impl_->vehicle || impl_->vehicle->getNumWheels() == 0) return 0;
    return impl_->vehicle->getWheelInfo(0).m_steering * kRadToDeg;
}

int RaycastVehicle::WheelCount() const {
    return impl_->vehicle ? impl_->vehicle->getNumWheels() : 0;
}

WheelPose RaycastVehicle::GetWheelPose(int wheel) const {
    if (wheel < 0 || wheel >= WheelCount())
        ThrowEngineError("wheel " + std::to_string(wheel) + " is not one of the vehicle's " +
                         std::to_string(WheelCount()));
    // Recomputes the wheel from the chassis's present pose, so it is also right after a teleport
    // or Reset with no step in between.
    impl_->vehicle->updateWheelTransform(wheel, false);
    const btTransform& t = impl_->vehicle->getWheelTransformWS(wheel);
    return {FromBt(t.getOrigin()), FromBt(t.getRotation())};
}

bool RaycastVehicle::IsWheelGrounded(int wheel) const {
    if (wheel < 0 || wheel >= WheelCount())
        ThrowEngineError("wheel " + std::to_string(wheel) + " is not one of the vehicle's " +
                         std::to_string(WheelCount()));
    // As found by the last step's wheel ray.
    return impl_->vehicle->getWheelInfo(wheel).m_raycastInfo.m_isInContact;
}

void RaycastVehicle::Reset() {
    Impl& v = *impl_;
    BodyData* d = v.Body();
    // A chassis that is found also means `vehicle` is set, since Detach clears both.
    if (!d) return;
    btRigidBody& body = *d->body;
    const btTransform& t = body.getWorldTransform();
    // Heading: the forward axis seen from above; a car standing on its nose or tail takes
    // it from its up axis instead.
    btVector3 forward = t.getBasis().getColumn(2);
    btVector3 heading(forward.x(), 0, forward.z());
    if (heading.length2() < 1e-6f) {
        // With the nose straight down, the up axis points where the car was heading; with the nose
        // straight up it points the opposite way and is negated.
        const btVector3 up = t.getBasis().getColumn(1) * (forward.y() > 0 ? -1.0f : 1.0f);
        heading = btVector3(up.x(), 0, up.z());
    }
    // Measured from +z towards +x, so a car facing +x gets 90 degrees.
    float yaw = heading.length2() < 1e-6f ? 0.0f : std::atan2(heading.x(), heading.z()) * kRadToDeg;
    const Vector3 position = FromBt(t.getOrigin()) + Vector3(0, v.settings.resetLift, 0);
    const btTransform level(ToBt(Quaternion::AngleAxis(yaw, Vector3::Up())), ToBt(position));
    body.setWorldTransform(level);
    // Pose and velocities are written to the interpolation state as well, so nothing of the old
    // motion is left over.
    body.setInterpolationWorldTransform(level);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    body.clearForces();
    if (d->inWorld) v.world->world->updateSingleAabb(&body);
    body.activate(true);
    // The stored inputs are kept, so a steer input still held turns the wheels again from the next
    // step.
    v.steerAngle = 0;
    for (int i = 0; i < v.vehicle->getNumWheels(); ++i) {
        btWheelInfo& info = v.vehicle->getWheelInfo(i);
        info.m_steering = 0;
        info.m_rotation = 0;
        info.m_deltaRotation = 0;
    }
    v.vehicle->resetSuspension();
}

}  // namespace korvel
