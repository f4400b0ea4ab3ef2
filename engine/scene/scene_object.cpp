/*
 * Keeps the object tree consistent: parent and child links change together, and the effective
 * active state is pushed down the subtree, so reading it needs no walk. Changes to that state and
 * newly attached components are then passed on to the scene. Children are held as plain pointers,
 * while components are owned by the object.
 */
#include "engine/scene/scene_object.h"

#include <algorithm>

#include "engine/scene/scene.h"

namespace korvel {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), placement_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31)
        ThrowEngineError("layer " + std::to_string(layer) + " is not 0..31");
    layer_ = layer;
}

void SceneObject::SetActive(bool active) {
    if (destroyed_ || activeSelf_ == active) return;
    activeSelf_ = active;
    // A root counts as having an active parent. Descendants keep their own flag, so a child
    // switched on under an inactive parent reads inactive until the parent is switched on again.
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
    scene_->RefreshTree(*this);
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (SceneObject* c : children_) c->UpdateActiveInHierarchy(activeInHierarchy_);
}

void SceneObject::Detach() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    // A cycle would make path() and UpdateActiveInHierarchy recurse without end.
    if (parent && parent->IsDescendantOf(*this))
        ThrowEngineError("cannot parent \"" + path() + "\" under its own descendant");
    if (parent && &parent->scene() != scene_)
        ThrowEngineError("cannot parent \"" + path() + "\" under an object of another scene");
    // Read before Detach, while the old parent still contributes to the world values.
    Vector3 p = placement_.position();
    Quaternion q = placement_.rotation();
    Vector3 s = placement_.lossyScale();
    Detach();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(this);
    }
    if (keepWorld) {
        placement_.SetPosition(p);
        placement_.SetRotation(q);
        Vector3 ps = parent ? parent->placement().lossyScale() : Vector3::One();
        // World scale 6 under a parent scale of 2 gives local 3; a parent scale of 0 leaves the
        // world value undivided.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        placement_.SetLocalScale({div(s.x, ps.x), div(s.y, ps.y), div(s.z, ps.z)});
    }
    bool wasActive = activeInHierarchy_;
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
    if (wasActive != activeInHierarchy_) scene_->RefreshTree(*this);
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (SceneObject* c : at->children_)
            if (!c->destroyed_ && c->name_ == name) {
                next = c;
                break;
            }
        // There is no backtracking: of two siblings with the same name, only the first live one is
        // searched.
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path matches nothing rather than the object itself.
    return at == this ? nullptr : const_cast<SceneObject*>(at);
}

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

bool SceneObject::IsDescendantOf(const SceneObject& other) const {
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    if (destroyed_)
        ThrowEngineError("cannot add a component to the destroyed object \"" + name_ + "\"");
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    // A remembered null for this type would otherwise hide the new component from GetComponent.
    ForgetLookups();
    scene_->Attached(c);
    return c;
}

void SceneObject::RemoveComponent(Component& component) {
    scene_->Destroy(component);
}

}  // namespace korvel
