/*
 * Ties a component to its owner: lookups go through the object, while enabling and sequences are
 * passed to the owner's scene. Without an owner, object() and placement() throw, but SetEnabled
 * just stores the flag and the stop calls do nothing.
 */
#include "engine/scene/component.h"

#include "engine/scene/component_types.h"
#include "engine/scene/scene.h"

namespace korvel {

// Owner, lifecycle flags and dispatch slots keep their defaults, so a copy of a live component
// starts not live and without callbacks delivered.
Component::Component(const Component& other) : Registered(other), enabled_(other.enabled_) {}

Component::~Component() = default;

SceneObject& Component::object() const {
    if (!owner_) ThrowEngineError("a component without an object was used");
    return *owner_;
}

Placement& Component::placement() const {
    return object().placement();
}

const std::string& Component::typeName() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    const ComponentType* t = ComponentTypes::Of(*this);
    return t ? t->name : none;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_) return;
    enabled_ = enabled;
    if (owner_) owner_->scene().Refresh(*this);
}

void Component::StartSequence(Sequence sequence, std::string name) {
    if (!live_) return;  // a disabled or inactive component starts nothing
    Scene& scene = object().scene();
    scene.sequences().Start(handle(), std::move(sequence), std::move(name), scene.SequenceGuard());
}

void Component::StopSequence(std::string_view name) {
    if (owner_) owner_->scene().sequences().Stop(handle(), name);
}

void Component::StopAllSequences() {
    if (owner_) owner_->scene().sequences().StopAll(handle());
}

}  // namespace korvel
