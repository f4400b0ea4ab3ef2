// A running engine with the physics system installed, stepped one physics step per frame, and
// a component that writes down every contact callback it receives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/component_api.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_system.h"

namespace korvel::testing {

// Lines like "Zone enter Ball @3": the receiving object, the callback, the other collider's
// object and the frame.
class ContactRecorder : public Component {
  public:
    explicit ContactRecorder(std::vector<std::string>* log = nullptr) : log_(log) {}
    void OnBodyEnter(Collider& other) override { Note("enter", other); }
    void OnBodyStay(Collider& other) override { Note("stay", other); }
    void OnBodyLeave(Collider& other) override { Note("leave", other); }
    void OnCollisionBegin(const Collision& c) override {
        Note("hit", c.other());
        collisions.push_back(c);
    }
    std::vector<Collision> collisions;

  private:
    void Note(const char* what, Collider& other) {
        if (log_)
            log_->push_back(object().name() + " " + what + " " + other.object().name() + " @" +
                            std::to_string(Time::frameCount()));
    }
    std::vector<std::string>* log_;
};

class ScenePhysics : public ::testing::Test {
  protected:
    ScenePhysics() { RegisterPhysicsComponents(); }

    std::vector<std::string> log;  // first: it outlives the engine's last leaves
    Engine engine;
    PhysicsSystem& physics = InstallPhysics(engine);
    Scene& scene = engine.scene();

    // One frame of exactly one physics step.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Frame(Time::physicsStep());
    }

    SceneObject& Box(const std::string& name, Vector3 at, Vector3 size = {1, 1, 1},
                     bool trigger = false) {
        SceneObject& o = scene.CreateObject(name);
        o.placement().SetPosition(at);
        auto& c = o.AddComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return o;
    }
    // A ball that moves on its own, without gravity, at `velocity`.
    SceneObject& Ball(const std::string& name, Vector3 at, Vector3 velocity, float radius = 0.5f) {
        SceneObject& o = scene.CreateObject(name);
        o.placement().SetPosition(at);
        o.AddComponent<SphereCollider>().radius = radius;
        auto& rb = o.AddComponent<RigidBody>();
        rb.useGravity = false;
        rb.velocity = velocity;
        return o;
    }
    ContactRecorder& Record(SceneObject& o) { return o.AddComponent<ContactRecorder>(&log); }

    // The log lines without their frames.
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const std::string& l : log) out.push_back(l.substr(0, l.find(" @")));
        return out;
    }
};

}  // namespace korvel::testing
