// Procedural low-poly cars: the shape of each kind of car in metres, and the meshes built from
// it in code (body, cabin glass and roof, bumpers, a wheel, head and brake lights, and the
// inside: dashboard, steering wheel, roof liner and a tinted windshield seen from the seat).
// The car's origin is on the ground between its axles; it faces +z. Used by CarModel.
#pragma once

#include "engine/math/vector3.h"
#include "engine/mesh/mesh.h"
#include "engine/scene/enum_names.h"

namespace korvel {

enum class CarStyle { Hatchback, Coupe, Pickup, Saloon, Van, Taxi, Bus, Truck };
KORVEL_ENUM_NAMES(CarStyle, "Hatchback", "Coupe", "Pickup", "Saloon", "Van", "Taxi", "Bus",
                  "Truck");

struct CarShape {
    float length = 3.9f;  // bumper to bumper
    float width = 1.7f;
    float clearance = 0.25f;    // ground to the bottom of the body
    float bodyHeight = 0.65f;   // bottom of the body to the waist (where the glass starts)
    float cabinHeight = 0.55f;  // waist to roof
    float cabinStart = -1.5f;   // z of the cabin's rear at the waist
    float cabinEnd = 0.55f;     // z of the cabin's front (bottom of the windshield)
    float rake = 0.45f;         // how far windshield and rear window lean in at the roof
    float cabinInset = 0.12f;   // how much narrower the roof is than the waist, each side
    float hoodDrop = 0.08f;     // the nose is this much lower than the waist
    float wheelRadius = 0.32f;
    float wheelWidth = 0.22f;
    float wheelBase = 2.5f;   // front to rear axle
    float trackWidth = 1.5f;  // left to right wheel centres
    float cargoHeight = 0;    // trucks and pickups: a box or bed behind the cab (0: none)
    float cargoStart = 0;     // z where the cargo part begins (it runs to the rear)
    bool roofSign = false;    // taxis
    // Where the driver's eyes are (the inside view's camera) and the steering wheel.
    Vector3 DriverEye() const;
    Vector3 SteeringWheelCentre() const;
};

CarShape ShapeOf(CarStyle style);

struct CarMeshes {
    Mesh body;              // painted
    Mesh cabinGlass;        // windows all round, from outside
    Mesh roof;              // painted
    Mesh bumpers;           // dark plastic, front and rear
    Mesh tyre;              // one wheel at the origin, axle along x
    Mesh hub;               // the light hub with spokes, so a turning wheel shows it
    Mesh headLights;        // both
    Mesh brakeLights;       // both
    Mesh sign;              // a taxi's roof sign (empty for others)
    Mesh dashboard;         // inside
    Mesh steeringWheel;     // centred on its own origin, facing -z (the driver)
    Mesh windshieldInside;  // the windshield seen from the seat, for a transparent tint
    Mesh roofLiner;         // the roof and pillars seen from the seat
};

CarMeshes BuildCarMeshes(const CarShape& shape);

}  // namespace korvel
