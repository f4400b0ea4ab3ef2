/*
 * Builds a car as child objects, each part with its own mesh and material, and then animates them.
 * Rebuild makes the parts and keeps references to the wheels, the steering wheel and the brake
 * lights; EveryFrame moves or recolours only those, from the speed, steering and pedals of a
 * VehicleController on the same object. Without a controller the car takes its measurements from
 * its style and its wheels stay still.
 */
#include "packages/vehicle/car_model.h"

#include <cmath>
#include <numbers>

#include "engine/render/mesh_holder.h"
#include "engine/render/mesh_renderer.h"
#include "packages/vehicle/vehicle_controller.h"

namespace korvel {

namespace {

const Color kGlass{0.12f, 0.16f, 0.22f, 1};
const Color kTrim{0.08f, 0.08f, 0.09f, 1};
const Color kTyre{0.06f, 0.06f, 0.06f, 1};
const Color kHub{0.72f, 0.74f, 0.76f, 1};
const Color kHeadLight{1, 0.97f, 0.82f, 1};
const Color kBrakeOff{0.42f, 0.03f, 0.03f, 1};
const Color kBrakeOn{1, 0.12f, 0.08f, 1};
const Color kDashboard{0.1f, 0.1f, 0.11f, 1};
const Color kLiner{0.55f, 0.53f, 0.5f, 1};
const Color kWindshieldTint{0.55f, 0.65f, 0.75f, 0.12f};
const Color kSign{1, 0.95f, 0.6f, 1};

// A child drawing `mesh` in `color` (an own material, so cars of one template can differ).
SceneObject& Part(SceneObject& parent, const char* name, Mesh mesh, Color color) {
    SceneObject& o = parent.scene().CreateObject(name, &parent);
    o.SetLayer(parent.layer());
    // The mesh arrives by value, so a caller can move in one it is finished with or copy one it
    // needs again.
    o.AddComponent<MeshHolder>().mesh = std::move(mesh);
    o.AddComponent<MeshRenderer>().material().SetColor("_Color", color);
    return o;
}

}  // namespace

// The body keeps the style's figures even when a controller replaces the wheel ones: a hatchback
// whose controller has a wheel radius of 0.4 is drawn with 0.4 m tyres instead of 0.32 m, under an
// unchanged body.
CarShape CarModel::Shape() const {
    CarShape s = ShapeOf(style);
    if (const auto* c = object().GetComponent<VehicleController>()) {
        // The physics' wheels decide where the drawn ones are.
        s.wheelBase = c->wheelBase;
        s.trackWidth = c->trackWidth;
        s.wheelRadius = c->wheel.radius;
    }
    return s;
}

void CarModel::BeforeFirstFrame() {
    Rebuild();
}

// bodyColor and interior are read only here, so a change to them after the first frame shows only
// once this is called again.
void CarModel::Rebuild() {
    SceneObject& car = object();
    // A copy of a car that was already built brings its parts along: build them afresh.
    if (SceneObject* old = car.FindChild("Model")) car.scene().DestroyAtOnce(*old);
    if (SceneObject* old = car.FindChild("Interior")) car.scene().DestroyAtOnce(*old);

    const CarShape s = Shape();
    CarMeshes m = BuildCarMeshes(s);
    // The object's origin is where the controller's suspension is fixed: the ground lies a
    // compressed spring and a wheel radius below it.
    float ground = 0;
    // The spring counts as compressed to three quarters of its rest length. With wheelHeight 0, a
    // rest length of 0.4 and a radius of 0.3, ground is 0 - 0.3 - 0.3 = -0.6. Without a controller
    // it stays 0.
    if (const auto* c = car.GetComponent<VehicleController>())
        ground = c->wheelHeight - c->wheel.suspensionRestLength * 0.75f - c->wheel.radius;

    SceneObject& model = car.scene().CreateObject("Model", &car);
    model.SetLayer(car.layer());
    model.placement().SetLocalPosition({0, ground, 0});
    Part(model, "Body", std::move(m.body), bodyColor);
    Part(model, "Roof", std::move(m.roof), bodyColor);
    Part(model, "Glass", std::move(m.cabinGlass), kGlass);
    Part(model, "Bumpers", std::move(m.bumpers), kTrim);
    Part(model, "HeadLights", std::move(m.headLights), kHeadLight);
    brakeLights_ = Part(model, "BrakeLights", std::move(m.brakeLights), kBrakeOff)
                       .GetComponent<MeshRenderer>();
    // The mesh has vertices only when the shape has a roofSign; other cars get no empty child.
    if (!m.sign.vertices.empty()) Part(model, "Sign", std::move(m.sign), kSign);
    const char* names[4] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
    for (int i = 0; i < 4; ++i) {
        SceneObject& w = car.scene().CreateObject(names[i], &model);
        w.SetLayer(car.layer());
        // Odd indices are on the right and the first two in front, matching the order of names.
        // For i = 1 with a track of 1.5 and a wheelbase of 2.5 this gives x = 0.75, z = 1.25.
        const float x = (i % 2 ? 0.5f : -0.5f) * s.trackWidth;
        const float z = (i < 2 ? 0.5f : -0.5f) * s.wheelBase;
        w.placement().SetLocalPosition({x, s.wheelRadius, z});
        // Copied, not moved, because all four wheels use the same two meshes.
        Part(w, "Tyre", m.tyre, kTyre);
        Part(w, "Hub", m.hub, kHub);
        wheels_[i] = &w;
    }

    if (interior) {
        SceneObject& inside = car.scene().CreateObject("Interior", &car);
        inside.SetLayer(car.layer());
        inside.placement().SetLocalPosition({0, ground, 0});
        Part(inside, "Dashboard", std::move(m.dashboard), kDashboard);
        Part(inside, "RoofLiner", std::move(m.roofLiner), kLiner);
        Part(inside, "Windshield", std::move(m.windshieldInside), kWindshieldTint);
        SceneObject& wheel = Part(inside, "SteeringWheel", std::move(m.steeringWheel), kTrim);
        wheel.placement().SetLocalPosition(s.SteeringWheelCentre());
        // Kept as a member because EveryFrame sets the rotation anew from this rest pose, so
        // steering does not add up from frame to frame.
        steeringRest_ = Quaternion::Euler({-22, 0, 0});  // leaning back towards the driver
        wheel.placement().SetLocalRotation(steeringRest_);
        steeringWheel_ = &wheel;
        // The anchor is a child of the car, not of "Interior", so the ground offset has to be
        // added to the eye position here.
        if (placeDriverAnchor)
            if (SceneObject* anchor = car.FindChild("targetFixedPosition"))
                anchor->placement().SetLocalPosition(s.DriverEye() + Vector3{0, ground, 0});
    }
}

void CarModel::EveryFrame() {
    const auto* c = object().GetComponent<VehicleController>();
    const float speed = c ? c->currentSpeed() : 0;
    const float steer = c ? c->steeringAngle() : 0;
    const float radius = c ? c->wheel.radius : ShapeOf(style).wheelRadius;
    // wheelSpin carries over between frames, so one non-finite speed would spoil it for good; a
    // zero radius would divide by zero.
    if (radius > 0 && std::isfinite(speed)) {
        // Rolling forward the top of a wheel moves forward: about +x that is a positive turn.
        wheelSpin = std::fmod(
            wheelSpin + speed / radius * Time::frameTime() * 180 / std::numbers::pi_v<float>,
            360.0f);
    }
    for (int i = 0; i < 4; ++i) {
        SceneObject* w = wheels_[i].get();
        if (!w) continue;
        const float turn = i < 2 && std::isfinite(steer) ? steer : 0;
        // The spin about the axle applies first and the steering second; swapped, a steered wheel
        // would tumble about the car's x axis instead of its own axle.
        w->placement().SetLocalRotation(Quaternion::Euler({0, turn, 0}) *
                                        Quaternion::Euler({wheelSpin, 0, 0}));
    }
    // The steering wheel turns six times as far as the road wheels, so 10 degrees of steering
    // shows as 60, about its own tilted axis.
    if (SceneObject* wheel = steeringWheel_.get(); wheel && std::isfinite(steer))
        wheel->placement().SetLocalRotation(steeringRest_ * Quaternion::Euler({0, 0, -steer * 6}));

    // Braking: the brake pedal, or throttle held back while still rolling forward.
    const bool now = c && (c->brake > 0.05f || (c->throttle < -0.05f && speed > 0.5f));
    // The material's colour is set when the state flips, not on each frame.
    if (now != braking || !brakeLights_) {
        braking = now;
        if (MeshRenderer* r = brakeLights_.get())
            r->material().SetColor("_Color", now ? kBrakeOn : kBrakeOff);
    }
}

void CarModel::Describe(Fields<CarModel>& f) {
    f.Field("style", &CarModel::style).Field("bodyColor", &CarModel::bodyColor);
    f.Field("interior", &CarModel::interior)
        .Field("placeDriverAnchor", &CarModel::placeDriverAnchor);
    f.Field("wheelSpin", &CarModel::wheelSpin).Field("braking", &CarModel::braking);
}

}  // namespace korvel
