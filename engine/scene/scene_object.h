// SceneObject: a named, tagged, layered node of the scene with a placement, children and
// components. Created and destroyed through the Scene (engine/scene/scene.h); the object owns
// its components, and destroying it destroys its children.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/engine_error.h"
#include "engine/scene/component.h"
#include "engine/scene/placement.h"

namespace korvel {

class Scene;

// The component as a T, or null. Whether a component type is a T is worked out once per type:
// a type test walks the class hierarchy comparing names, too slow for every component of a
// scene every frame. Main thread only, like the rest of the scene.
template <typename T>
T* ComponentAs(Component& c) {
    static std::unordered_map<const std::type_info*, bool> answers;
    const std::type_info* type = &typeid(c);
    auto it = answers.find(type);
    if (it == answers.end()) it = answers.emplace(type, dynamic_cast<T*>(&c) != nullptr).first;
    if (!it->second) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T*>(&c);
    else
        return dynamic_cast<T*>(&c);
}

class SceneObject : public Registered {
  public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Scene& scene() const { return *scene_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);  // 0..31; out of range raises an EngineError

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Placement& placement() { return placement_; }
    const Placement& placement() const { return placement_; }

    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    // keepWorld: the world placement stays; otherwise the local values stay.
    void SetParent(SceneObject* parent, bool keepWorld = true);
    // A direct child by name, or a path of names separated by '/'; null when absent.
    SceneObject* FindChild(std::string_view nameOrPath) const;
    // The names from the root down, separated by '/'.
    std::string path() const;
    // A stored object template: never dispatched, never found by searches. The root of a
    // template loaded from resources knows its resource path ("Props/Crate").
    bool isTemplate() const { return isTemplate_; }
    const std::string& templatePath() const { return templatePath_; }
    void SetTemplatePath(std::string path) { templatePath_ = std::move(path); }
    bool IsDescendantOf(const SceneObject& other) const;

    // Survives scene loads (only root objects; a child's parent decides for it).
    void MarkSurviveLoads() { surviveLoads_ = true; }
    bool survivesLoads() const { return surviveLoads_; }
    bool isDestroyed() const { return destroyed_; }
    bool isPendingDestroy() const { return pendingDestroy_; }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    // Takes ownership of a component made elsewhere (scene loader, copies).
    Component& Attach(std::unique_ptr<Component> component);
    // First component of type T (or derived), or null.
    // Answers are remembered per type until the object's components change, because
    // components look each other up every frame and a type test costs far more than a scan.
    template <typename T>
    T* GetComponent() const {
        const std::type_info* key = &typeid(T);
        for (const auto& [type, found] : lookups_)
            if (type == key) return static_cast<T*>(found);
        T* result = nullptr;
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = ComponentAs<T>(*c)) {
                    result = t;
                    break;
                }
        lookups_.emplace_back(key, result);
        return result;
    }
    // Forgets remembered answers; called whenever a component is added or goes away.
    void ForgetLookups() const { lookups_.clear(); }
    // The same, raising an EngineError naming the object when there is none.
    template <typename T>
    T& RequireComponent() const {
        if (T* t = GetComponent<T>()) return *t;
        ThrowEngineError("object \"" + path() + "\" has no component of the required type");
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = ComponentAs<T>(*c)) out.push_back(t);
        return out;
    }
    template <typename T>
    T* GetComponentInChildren() const {
        if (T* t = GetComponent<T>()) return t;
        for (SceneObject* c : children_)
            if (T* t = c->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Removes (and destroys) one component at the end of the frame.
    void RemoveComponent(Component& component);

  private:
    friend class Scene;
    friend class Component;

    void UpdateActiveInHierarchy(bool parentActive);
    void Detach();

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool surviveLoads_ = false;
    bool destroyed_ = false;
    bool pendingDestroy_ = false;
    bool isTemplate_ = false;  // a stored template: never dispatched, never found
    std::string templatePath_;
    std::size_t slot_ = 0;  // index in the scene's object table
    Placement placement_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<std::pair<const std::type_info*, void*>> lookups_;
};

}  // namespace korvel
