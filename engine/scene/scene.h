// Scene: the live set of scene objects and their components, with the dispatcher that calls
// component callbacks in a stable order under the engine's error policy, deferred and
// immediate destroys, searches, copies of objects and templates, and the timed sequences.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/scene/scene_object.h"
#include "engine/sequence/sequence_runner.h"

namespace korvel {

// Something that must hear about components coming and going (physics bodies, renderers).
class SceneListener {
  public:
    virtual ~SceneListener() = default;
    virtual void OnComponentLive(Component&) {}
    virtual void OnComponentDead(Component&) {}
    // A live component changed in a way its listeners keep (a renderer or collider marked
    // static or not); see Scene::NotifyChanged.
    virtual void OnComponentChanged(Component&) {}
    // The scene is being destroyed: forget it (no callbacks are made for its components).
    virtual void OnSceneGone() {}
};

class Scene {
  public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A new, active object at the world origin (under parent when given).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Destroyed at the end of the frame (children too).
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // Destroyed now: gone from searches, references absent, no more callbacks.
    void DestroyAtOnce(SceneObject& object);
    void DestroyAtOnce(Component& component);

    // A deep copy of an object (or a stored template) with its components, field values and
    // children; references inside the copied hierarchy point to the copies. A copy into the
    // original itself or one of its children raises an EngineError.
    SceneObject& Copy(const SceneObject& original, SceneObject* parent = nullptr);
    SceneObject& Copy(const SceneObject& original, SceneObject* parent, Vector3 position,
                      const Quaternion& rotation);

    // Searches see active objects only (templates never), in creation order.
    SceneObject* FindByName(std::string_view name) const;
    SceneObject* FindByTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllByTag(std::string_view tag) const;
    // A '/' separated path from a root object, active or not.
    SceneObject* FindByPath(std::string_view path) const;
    template <typename T>
    T* FindComponentOfType() const {
        for (const auto& o : owned_)
            if (o && o->activeInHierarchy() && !o->isTemplate_)
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindComponentsOfType() const {
        std::vector<T*> out;
        for (const auto& o : owned_)
            if (o && o->activeInHierarchy() && !o->isTemplate_)
                for (const auto& c : o->components())
                    if (!c->destroyed_)
                        if (T* t = ComponentAs<T>(*c)) out.push_back(t);
        return out;
    }
    // Every live object (children after their parents), roots only.
    std::vector<SceneObject*> objects() const;
    std::vector<SceneObject*> roots() const;
    std::size_t objectCount() const { return liveObjects_; }

    // ---- dispatch, in the engine's frame order ----
    void DispatchBeforeFirstFrame();
    void DispatchPhysicsStep();
    void DispatchEveryFrame();
    void ResumeSequences();
    void DispatchAfterUpdate();
    void DispatchGuiPass();
    void DispatchQuit();
    // Calls f(component) for every live component in dispatch order, under the error policy.
    void ForEachLive(const char* callback, const std::function<void(Component&)>& f);
    // Calls one callback on one component under the error policy: an EngineError (or any
    // other exception) is reported as one error line naming object, component and callback.
    void Guard(Component& c, const char* callback, const std::function<void()>& f);
    void ApplyDeferredDestroys();

    // While suspended no callbacks run (used while a scene file loads, and for the store of
    // templates); Resume delivers the creation callbacks that were held back.
    void Suspend() { ++suspended_; }
    void ResumeCallbacks();
    bool suspended() const { return suspended_ > 0; }

    // Destroys every object (those marked to survive loads are kept when keepSurvivors).
    void Clear(bool keepSurvivors);

    SequenceRunner& sequences() { return sequences_; }
    // Steps a sequence of a component under the error policy.
    SequenceRunner::Guard SequenceGuard();
    void AddListener(SceneListener* l) { listeners_.push_back(l); }
    // Tells the listeners that a live component changed what they keep of it.
    void NotifyChanged(Component& c);
    // Scene order: the order of objects(), parents before children, siblings in order.
    bool HierarchyLess(const SceneObject& a, const SceneObject& b) const;
    // Creation order of objects (the order of searches).
    static bool CreationLess(const SceneObject& a, const SceneObject& b);
    void RemoveListener(SceneListener* l);

    // ---- used by SceneObject and Component ----
    void MarkTemplate(SceneObject& o);
    void Attached(Component& c);
    void Refresh(Component& c);
    void RefreshTree(SceneObject& o);

  private:
    void DestroyTree(SceneObject& o);
    void KillComponent(Component& c);
    void Compact();
    SceneObject& CopyTree(const SceneObject& original, SceneObject* parent,
                          std::vector<std::pair<Handle, Registered*>>& map,
                          std::vector<Component*>& made);

    std::vector<std::unique_ptr<SceneObject>> owned_;  // creation order; null where destroyed
    std::vector<Component*> dispatch_;                 // null where destroyed
    // Per-frame callback lists in dispatch order: null where destroyed or where the
    // component turned out not to override the callback.
    std::vector<Component*> calls_[Component::kCallbackLists];
    std::size_t callHoles_[Component::kCallbackLists] = {};
    void CompactCalls(int list);
    template <typename F>
    void DispatchList(int list, const char* callback, F call);
    std::vector<Handle> pendingStart_;
    // Components whose state changed while callbacks were suspended, refreshed on resume.
    std::vector<Handle> heldBack_;
    std::vector<Handle> pendingDestroy_;
    std::vector<Handle> pendingComponentDestroy_;
    std::vector<SceneListener*> listeners_;
    SequenceRunner sequences_;
    std::size_t liveObjects_ = 0;
    std::size_t dead_ = 0;
    std::uint64_t nextOrder_ = 1;
    int suspended_ = 0;
};

}  // namespace korvel
