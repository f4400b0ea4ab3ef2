// Component: a behaviour attached to a scene object. The engine calls the callbacks below in
// the frame order of the engine (see engine.h); components run in a stable order: scene-file
// order, then creation order. A callback that breaks a scene precondition raises an
// EngineError; the dispatcher writes one error line and the frame goes on.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/scene/handle.h"
#include "engine/scene/ref.h"
#include "engine/sequence/sequence.h"

namespace korvel {

class SceneObject;
class Placement;
class Collider;    // engine/physics
struct Collision;  // engine/physics
class Camera;      // engine/render

class Component : public Registered {
  public:
    Component() = default;
    // Copies take the field values only; the copy belongs to no object yet.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    SceneObject& object() const;
    SceneObject* objectOrNull() const { return owner_; }
    Placement& placement() const;
    // The registered type name ("KorvelGame"); empty for unregistered types.
    const std::string& typeName() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy: the component receives callbacks.
    bool isActiveAndEnabled() const { return live_; }

    // Timed sequences run on this component; they end when it or its object is destroyed,
    // disabled or deactivated. A sequence runs up to its first wait at once.
    void StartSequence(Sequence sequence, std::string name = {});
    void StopSequence(std::string_view name);
    void StopAllSequences();

    // Callbacks.
    virtual void OnCreate() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void BeforeFirstFrame() {}
    // The four per-frame callbacks note when they are not overridden, so the dispatcher stops
    // calling them on this component (a static object then costs nothing per frame).
    virtual void EveryFrame() { skips_ |= kSkipsEveryFrame; }
    virtual void PhysicsStep() { skips_ |= kSkipsPhysicsStep; }
    virtual void AfterUpdate() { skips_ |= kSkipsAfterUpdate; }
    virtual void OnBodyEnter(Collider& /*other*/) {}
    virtual void OnBodyStay(Collider& /*other*/) {}
    virtual void OnBodyLeave(Collider& /*other*/) {}
    virtual void OnCollisionBegin(const Collision& /*collision*/) {}
    virtual void GuiPass() { skips_ |= kSkipsGuiPass; }
    virtual void AfterCameraRender(Camera& /*camera*/) {}
    virtual void OnTap() {}
    virtual void OnQuit() {}
    virtual void OnDestroy() {}

  private:
    friend class SceneObject;
    friend class Scene;

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;     // enabled and active in hierarchy, OnEnabled delivered
    bool created_ = false;  // OnCreate delivered
    bool started_ = false;  // BeforeFirstFrame delivered
    bool destroyed_ = false;
    bool pendingDestroy_ = false;
    std::size_t slot_ = 0;  // index in the scene's dispatch table

    // The per-frame callbacks, each with the list the scene dispatches it from.
    static constexpr int kEveryFrameList = 0, kPhysicsStepList = 1, kAfterUpdateList = 2,
                         kGuiPassList = 3, kCallbackLists = 4;
    static constexpr unsigned kSkipsEveryFrame = 1u << kEveryFrameList,
                              kSkipsPhysicsStep = 1u << kPhysicsStepList,
                              kSkipsAfterUpdate = 1u << kAfterUpdateList,
                              kSkipsGuiPass = 1u << kGuiPassList;
    unsigned skips_ = 0;                         // callbacks found not overridden
    std::size_t callSlot_[kCallbackLists] = {};  // index in each of the scene's lists
};

}  // namespace korvel
