// A running engine with physics, flat ground and small city cars on it, stepped one physics
// step per frame. The ground is a flat height field (its rays are exact at any size).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/component_api.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "packages/vehicle/register_vehicle_components.h"
#include "packages/vehicle/vehicle_controller.h"

namespace korvel::testing {

class Driving : public ::testing::Test {
  protected:
    Driving() {
        RegisterPhysicsComponents();
        RegisterVehicleComponents();
        Time::SetTimeScale(1);
    }

    Engine engine;
    PhysicsSystem& physics = InstallPhysics(engine);
    Scene& scene = engine.scene();

    // Flat ground at y = 0 from (-size/2, -size/2) to (size/2, size/2) on x and z.
    SceneObject& Ground(float size) {
        SceneObject& g = scene.CreateObject("Ground");
        g.placement().SetPosition({-size / 2, 0, -size / 2});
        auto& t = g.AddComponent<TerrainCollider>();
        t.resolution = 2;
        t.size = {size, 1, size};
        t.heights.assign(4, 0.0f);
        return g;
    }

    // A car standing on its wheels at (x, z), heading `yaw` degrees (0: +z, 90: +x).
    VehicleController& Car(const std::string& name, float x, float z, float yaw = 0) {
        SceneObject& o = scene.CreateObject(name);
        o.placement().SetPositionAndRotation({x, 0.62f, z}, Quaternion::Euler(0, yaw, 0));
        auto& box = o.AddComponent<BoxCollider>();
        box.size = {1.7f, 0.9f, 3.9f};
        box.center = {0, 0.3f, 0};
        o.AddComponent<RigidBody>().mass = 1100;
        auto& car = o.AddComponent<VehicleController>();
        car.playerInput = false;
        return car;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Frame(Time::physicsStep());
    }
    static int Frames(float seconds) {
        return static_cast<int>(std::lround(seconds / Time::physicsStep()));
    }

    // How far the car's up axis leans from the vertical, degrees.
    static float Tilt(const VehicleController& car) {
        return Angle(car.placement().up(), Vector3::Up());
    }
};

}  // namespace korvel::testing
