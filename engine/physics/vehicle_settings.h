// Tuning of a raycast vehicle, with units; the defaults make a small front-driven city car
// (about 1100 kg, 0-100 km/h in about 10 s, about 160 km/h flat out). The vehicle controller
// component fills these from its scene fields by the same names.
#pragma once

#include <vector>

#include "engine/math/vector3.h"

namespace korvel {

struct WheelSettings {
    Vector3 position;                    // suspension top on the chassis, body axes (m)
    float radius = 0.32f;                // m
    float suspensionRestLength = 0.35f;  // m, spring length without load
    float maxSuspensionTravel = 0.25f;   // m the spring may compress from rest
    // Spring and dampers per kilogram of chassis mass (Bullet's convention): a stiffness k
    // sags the car by g / (4 k) on four wheels.
    float suspensionStiffness = 24;    // N/m per kg
    float dampingCompression = 2.2f;   // N s/m per kg
    float dampingRelaxation = 3.4f;    // N s/m per kg
    float maxSuspensionForce = 15000;  // N
    float friction = 1.3f;             // grip: the most side or drive force per newton of load
    // Height at which side forces act, as a fraction from the centre of mass (0) down to the
    // ground (1); small values keep the car from rolling over.
    float rollInfluence = 0.08f;
    bool steered = false;
    bool driven = false;
    bool braked = true;
};

struct VehicleSettings {
    float mass = 1100;                                // kg
    Vector3 chassisHalfExtents{0.85f, 0.45f, 1.95f};  // m, the chassis box
    Vector3 chassisCenter{0, 0.3f, 0};                // m, box centre above the centre of mass
    float engineForce = 3800;        // N at full throttle, shared by the driven wheels
    float reverseForce = 2500;       // N at full reverse throttle
    float maxReverseSpeed = 6;       // m/s; no reverse drive beyond it
    float brakeForce = 9000;         // N at full brake, shared by the braked wheels
    float maxSteerAngle = 35;        // degrees of wheel turn at standstill
    float highSpeedSteerAngle = 7;   // degrees at highSpeedSteerSpeed and above
    float highSpeedSteerSpeed = 33;  // m/s (about 120 km/h)
    float steerSpeed = 160;          // degrees per second the wheels turn towards the input
    float dragCoefficient = 1.84f;   // N per (m/s)^2 of air drag
    float rollingResistance = 160;   // N against the motion while a wheel is on the ground
    float resetLift = 0.5f;          // m the car is lifted by a reset
    // Front left, front right, rear left, rear right; the first wheel's angle is reported.
    std::vector<WheelSettings> wheels = CityCarWheels();

    static std::vector<WheelSettings> CityCarWheels();
};

}  // namespace korvel
