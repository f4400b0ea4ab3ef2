/*
 * Owns a scene's objects, brings their components to life, runs their callbacks and takes them
 * down again. A new component enters the dispatch lists through Attached, and Refresh then
 * compares what it should be with its created_ and live_ flags and makes the callbacks for the
 * difference. While suspended_ is above zero Refresh only notes handles, which ResumeCallbacks
 * works through later. Destroyed entries become null holes, so positions stay stable until a
 * compaction renumbers them. Pending work is kept as handles, so a target freed in the meantime is
 * skipped.
 */
#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/component_types.h"

namespace korvel {

Scene::Scene() = default;

Scene::~Scene() {
    // Tear down without callbacks into components that may already be half gone.
    ++suspended_;
    // Walks a copy of the list, since a listener may call RemoveListener while it is being told.
    for (SceneListener* l : std::vector<SceneListener*>(listeners_)) l->OnSceneGone();
    listeners_.clear();
    sequences_.Clear();
    // Marks the objects, newest first, before any is freed, so whatever runs during the freeing
    // below finds the flag already set.
    for (auto it = owned_.rbegin(); it != owned_.rend(); ++it)
        if (*it) (*it)->destroyed_ = true;
    // owned_ frees the objects one by one, so a parent that kept its list would point at children
    // already gone.
    for (auto& o : owned_)
        if (o) o->children_.clear();
    owned_.clear();
}

// ---- creation ----

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& o = *owned;
    // slot_ is the index in owned_. Appending keeps it in creation order, which CreationLess
    // compares.
    o.slot_ = owned_.size();
    owned_.push_back(std::move(owned));
    ++liveObjects_;
    if (parent) {
        if (&parent->scene() != this) ThrowEngineError("a parent must belong to the same scene");
        o.parent_ = parent;
        parent->children_.push_back(&o);
        // The template mark and the activity come down from the parent, so components added under
        // a template or an inactive parent are not created yet.
        o.isTemplate_ = parent->isTemplate_;
        o.UpdateActiveInHierarchy(parent->activeInHierarchy_);
    }
    return o;
}

// Refresh tests the mark on the component's own object and not on its ancestors, so the whole tree
// has to carry it.
void Scene::MarkTemplate(SceneObject& o) {
    o.isTemplate_ = true;
    for (SceneObject* c : o.children_) MarkTemplate(*c);
}

// Appends the component to dispatch_ and to each callback list, then lets Refresh create it if its
// object allows. The remembered indexes let KillComponent clear the entries without a search.
void Scene::Attached(Component& c) {
    c.slot_ = dispatch_.size();
    dispatch_.push_back(&c);
    for (int l = 0; l < Component::kCallbackLists; ++l) {
        c.callSlot_[l] = calls_[l].size();
        calls_[l].push_back(&c);
    }
    Refresh(c);
}

// Moves a component to the state its object and its own flags call for: OnCreate once, then
// OnEnabled or OnDisabled when live_ has to change. Calling it again with nothing changed does
// nothing, so callers may refresh freely after any change.
void Scene::Refresh(Component& c) {
    if (c.destroyed_ || !c.owner_) return;
    if (suspended()) {
        // The same component may be noted several times here; ResumeCallbacks drops the repeats.
        heldBack_.push_back(c.handle());
        return;
    }
    SceneObject& o = *c.owner_;
    // A lambda and not a stored value, because OnCreate may destroy the component, deactivate its
    // object or suspend the scene, and the answer is needed again afterwards.
    auto canRun = [&] {
        return !c.destroyed_ && o.activeInHierarchy_ && !o.isTemplate_ && !suspended();
    };
    if (canRun() && !c.created_) {
        // Set before the call, so a Refresh from inside OnCreate does not run it twice, and an
        // OnCreate that throws is not repeated.
        c.created_ = true;
        Guard(c, "OnCreate", [&c] { c.OnCreate(); });
    }
    bool shouldLive = canRun() && c.enabled_ && c.created_;
    if (shouldLive && !c.live_) {
        c.live_ = true;
        // Listeners hear of the component before its OnEnabled runs, and of its end after
        // OnDisabled, so what they keep for it spans both callbacks.
        for (SceneListener* l : listeners_) l->OnComponentLive(c);
        Guard(c, "OnEnabled", [&c] { c.OnEnabled(); });
        // A component switched off and on again before its first frame is queued twice; the
        // started_ test in DispatchBeforeFirstFrame lets one entry through.
        if (!c.started_) pendingStart_.push_back(c.handle());
    } else if (!shouldLive && c.live_) {
        c.live_ = false;
        sequences_.StopAll(c.handle());
        Guard(c, "OnDisabled", [&c] { c.OnDisabled(); });
        for (SceneListener* l : listeners_) l->OnComponentDead(c);
    }
}

// Refreshes the object's own components before those of its children. Handles are resolved one at
// a time, because an earlier callback may have freed a later component or child.
void Scene::RefreshTree(SceneObject& o) {
    // Copy: callbacks may add components or children.
    std::vector<Handle> comps;
    for (const auto& c : o.components_) comps.push_back(c->handle());
    for (Handle h : comps)
        if (auto* c = static_cast<Component*>(Registered::Resolve(h))) Refresh(*c);
    std::vector<Handle> kids;
    for (SceneObject* k : o.children_) kids.push_back(k->handle());
    for (Handle h : kids)
        if (auto* k = static_cast<SceneObject*>(Registered::Resolve(h)))
            if (!k->destroyed_) RefreshTree(*k);
}

// Suspensions nest: going from 2 to 1 delivers nothing, going from 1 to 0 delivers what was held
// back. A call without a matching Suspend is ignored.
void Scene::ResumeCallbacks() {
    if (suspended_ == 0) return;
    if (--suspended_ > 0) return;
    // Callbacks held back while suspended, in dispatch order; only the components touched
    // meanwhile, so a copy costs its own size and not the scene's.
    std::vector<Component*> held;
    held.reserve(heldBack_.size());
    for (Handle h : heldBack_)
        if (auto* c = static_cast<Component*>(Registered::Resolve(h))) held.push_back(c);
    heldBack_.clear();
    // Sorting by slot_ restores dispatch order and also puts repeats side by side, which
    // std::unique needs to remove them.
    std::sort(held.begin(), held.end(),
              [](const Component* a, const Component* b) { return a->slot_ < b->slot_; });
    held.erase(std::unique(held.begin(), held.end()), held.end());
    for (Component* c : held) Refresh(*c);
}

// ---- copies ----

SceneObject& Scene::CopyTree(const SceneObject& src, SceneObject* parent,
                             std::vector<std::pair<Handle, Registered*>>& map,
                             std::vector<Component*>& made) {
    // Copies one object, then its children, noting each original handle with its copy in map and
    // each new component in made. References still point at the originals afterwards; Copy
    // redirects them once the tree is complete.
    SceneObject& o = CreateObject(src.name_, parent);
    o.tag_ = src.tag_;
    o.layer_ = src.layer_;
    // The fields are written directly and not through setters, and the activity is worked out
    // again because the new parent may differ from the old one.
    o.activeSelf_ = src.activeSelf_;
    o.UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
    o.placement_.SetLocalPosition(src.placement_.localPosition());
    o.placement_.SetLocalRotation(src.placement_.localRotation());
    o.placement_.SetLocalScale(src.placement_.localScale());
    map.emplace_back(src.handle(), &o);
    ++suspended_;  // components get their callbacks once the whole copy exists
    for (const auto& c : src.components_) {
        if (c->destroyed_) continue;
        const ComponentType* type = ComponentTypes::Of(*c);
        if (!type) {
            // Undoes this level's suspension before throwing, so that the count stays balanced for
            // Copy, which takes back its own.
            --suspended_;
            ThrowEngineError("cannot copy \"" + src.path() +
                             "\": a component type is not registered");
        }
        Component& copy = o.Attach(type->copy(*c));
        map.emplace_back(c->handle(), &copy);
        made.push_back(&copy);
    }
    --suspended_;
    for (SceneObject* child : src.children_)
        if (!child->destroyed_) CopyTree(*child, &o, map, made);
    return o;
}

// Builds the tree under suspension, redirects the references inside it, and only then lets
// callbacks run, so an OnCreate finds the whole copy in place with its fields set.
SceneObject& Scene::Copy(const SceneObject& original, SceneObject* parent) {
    // A destroyed original can still be reached for a while, for instance from its own callbacks.
    if (original.destroyed_) ThrowEngineError("cannot copy a destroyed object");
    // The copy would be added to the children it is copying, without end.
    for (const SceneObject* p = parent; p; p = p->parent_)
        if (p == &original)
            ThrowEngineError("cannot copy \"" + original.path() +
                             "\" into itself or one of its children");
    std::vector<std::pair<Handle, Registered*>> map;
    std::vector<Component*> made;
    ++suspended_;
    SceneObject* root = nullptr;
    try {
        root = &CopyTree(original, parent, map, made);
    } catch (...) {
        --suspended_;
        throw;
    }
    // A copy of a template is a live object unless it is put under a template.
    root->isTemplate_ = parent ? parent->isTemplate_ : false;
    if (!root->isTemplate_) {
        // CreateObject handed the mark down level by level, so it has to be cleared on the whole
        // tree and not just on the root.
        std::function<void(SceneObject&)> unmark = [&](SceneObject& o) {
            o.isTemplate_ = false;
            for (SceneObject* c : o.children_) unmark(*c);
        };
        unmark(*root);
    }
    // Finds the copy made from a handle's target, or null when the target lies outside the copied
    // tree.
    FieldRemap remap = [&map](Handle h) -> Registered* {
        for (const auto& [from, to] : map)
            if (from == h) return to;
        return nullptr;
    };
    for (Component* c : made)
        if (const ComponentType* t = ComponentTypes::Of(*c))
            for (const FieldInfo& f : t->fields)
                if (f.remap) f.remap(*c, remap);
    // When the caller has suspended the scene too, this only lowers the count, and the copy's
    // callbacks wait for the outer resume.
    ResumeCallbacks();
    if (!suspended()) RefreshTree(*root);
    return *root;
}

SceneObject& Scene::Copy(const SceneObject& original, SceneObject* parent, Vector3 position,
                         const Quaternion& rotation) {
    SceneObject& o = Copy(original, parent);
    // These are world values, so they hold whatever the parent's placement is; the local scale
    // stays that of the original.
    o.placement().SetPosition(position);
    o.placement().SetRotation(rotation);
    return o;
}

// ---- destruction ----

void Scene::Destroy(SceneObject& o) {
    // The pending flag keeps a second request in the same frame from queuing the object again.
    if (o.destroyed_ || o.pendingDestroy_) return;
    o.pendingDestroy_ = true;
    pendingDestroy_.push_back(o.handle());
}

void Scene::Destroy(Component& c) {
    if (c.destroyed_ || c.pendingDestroy_) return;
    c.pendingDestroy_ = true;
    pendingComponentDestroy_.push_back(c.handle());
}

// Ends a component's life without freeing it. OnDisabled runs only if it was live and OnDestroy
// only if it was created, so one that never ran ends silently.
void Scene::KillComponent(Component& c) {
    if (c.destroyed_) return;
    Handle h = c.handle();
    if (c.live_) {
        c.live_ = false;
        Guard(c, "OnDisabled", [&c] { c.OnDisabled(); });
        for (SceneListener* l : listeners_) l->OnComponentDead(c);
    }
    if (c.created_) Guard(c, "OnDestroy", [&c] { c.OnDestroy(); });
    // Comes after the callbacks, so sequences started by OnDisabled or OnDestroy are stopped as
    // well.
    sequences_.StopAll(h);
    c.destroyed_ = true;
    if (c.owner_) c.owner_->ForgetLookups();
    // The entry is nulled and not erased, because a dispatch loop may be standing in this list and
    // other components rely on their indexes.
    if (c.slot_ < dispatch_.size() && dispatch_[c.slot_] == &c) {
        dispatch_[c.slot_] = nullptr;
        ++dead_;
    }
    // DispatchList may already have cleared the entry of a callback that is not overridden; the
    // identity test keeps that hole from being counted twice.
    for (int l = 0; l < Component::kCallbackLists; ++l)
        if (c.callSlot_[l] < calls_[l].size() && calls_[l][c.callSlot_[l]] == &c) {
            calls_[l][c.callSlot_[l]] = nullptr;
            ++callHoles_[l];
        }
}

void Scene::DestroyAtOnce(Component& c) {
    if (c.destroyed_) return;
    KillComponent(c);
    SceneObject* o = c.owner_;
    if (!o) return;
    auto& list = o->components_;
    // Searched for after the callbacks, which may have moved entries in this list.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        // Taken out of the list before it is freed, so the component's destructor runs when the
        // list no longer holds it.
        std::unique_ptr<Component> doomed = std::move(*it);
        list.erase(it);
    }
}

// Runs the closing callbacks from the top down and frees nothing. The object counts as destroyed
// before its components are told.
void Scene::DestroyTree(SceneObject& o) {
    o.destroyed_ = true;
    for (auto& c : o.components_) KillComponent(*c);
    std::vector<SceneObject*> kids = o.children_;
    for (SceneObject* k : kids)
        if (!k->destroyed_) DestroyTree(*k);
}

void Scene::DestroyAtOnce(SceneObject& o) {
    if (o.destroyed_) return;
    // Callbacks first, while the hierarchy is whole; then free it bottom up.
    DestroyTree(o);
    o.Detach();
    std::function<void(SceneObject&)> release = [&](SceneObject& x) {
        std::vector<SceneObject*> kids = x.children_;
        x.children_.clear();
        for (SceneObject* k : kids) release(*k);
        x.parent_ = nullptr;
        if (x.slot_ < owned_.size() && owned_[x.slot_].get() == &x) {
            // Leaves a null in owned_, so the slot_ of the other objects stays right until
            // Compact.
            std::unique_ptr<SceneObject> doomed = std::move(owned_[x.slot_]);
            --liveObjects_;
            ++dead_;
        }
    };
    release(o);
}

void Scene::ApplyDeferredDestroys() {
    // The list is taken once, so component destroys requested during this pass wait for the next
    // call.
    auto comps = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (Handle h : comps)
        if (auto* c = static_cast<Component*>(Registered::Resolve(h))) DestroyAtOnce(*c);
    // Destroys requested by OnDestroy callbacks run in the same pass.
    while (!pendingDestroy_.empty()) {
        // Moved out first, because the callbacks below may append to pendingDestroy_ while this
        // batch is being walked.
        auto objs = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (Handle h : objs)
            if (auto* o = static_cast<SceneObject*>(Registered::Resolve(h))) DestroyAtOnce(*o);
    }
    Compact();
}

void Scene::Compact() {
    // dead_ counts the holes of both lists together. With 100 components and 60 objects in the
    // lists it takes 80 holes to go on; below 64 holes the work is never done.
    if (dead_ < 64 || dead_ * 2 < dispatch_.size() + owned_.size()) return;
    // Erasing keeps the remaining order, so the new slot_ values compare as the old ones did.
    std::erase(dispatch_, nullptr);
    for (std::size_t i = 0; i < dispatch_.size(); ++i) dispatch_[i]->slot_ = i;
    for (int l = 0; l < Component::kCallbackLists; ++l) CompactCalls(l);
    std::erase_if(owned_, [](const auto& p) { return !p; });
    for (std::size_t i = 0; i < owned_.size(); ++i) owned_[i]->slot_ = i;
    dead_ = 0;
}

void Scene::Clear(bool keepSurvivors) {
    std::vector<Handle> doomed;
    // Collects roots only, as children go with their parents; a survivor therefore keeps its whole
    // tree.
    for (const auto& o : owned_)
        if (o && !o->parent_ && !o->destroyed_ && !(keepSurvivors && o->surviveLoads_))
            doomed.push_back(o->handle());
    for (Handle h : doomed)
        if (auto* o = static_cast<SceneObject*>(Registered::Resolve(h))) DestroyAtOnce(*o);
    pendingDestroy_.clear();
    pendingComponentDestroy_.clear();
    Compact();
}

void Scene::RemoveListener(SceneListener* l) {
    std::erase(listeners_, l);
}

void Scene::NotifyChanged(Component& c) {
    // Listeners were told of live components only, so a change to another one means nothing to
    // them.
    if (!c.live_) return;
    for (SceneListener* l : listeners_) l->OnComponentChanged(c);
}

bool Scene::CreationLess(const SceneObject& a, const SceneObject& b) {
    return a.slot_ < b.slot_;
}

// Compares the paths from the root down. For chains R, A, X and R, B the first difference is A
// against B, so their places among R's children decide. Roots compare by creation, as roots()
// lists them.
bool Scene::HierarchyLess(const SceneObject& a, const SceneObject& b) const {
    if (&a == &b) return false;
    auto chain = [](const SceneObject& o) {
        std::vector<const SceneObject*> up;
        for (const SceneObject* x = &o; x; x = x->parent_) up.push_back(x);
        std::reverse(up.begin(), up.end());
        return up;
    };
    const auto ca = chain(a), cb = chain(b);
    if (ca[0] != cb[0]) return ca[0]->slot_ < cb[0]->slot_;
    std::size_t i = 1;
    while (i < ca.size() && i < cb.size() && ca[i] == cb[i]) ++i;
    if (i == ca.size()) return true;   // a is an ancestor of b
    if (i == cb.size()) return false;  // b is an ancestor of a
    const auto& kids = ca[i - 1]->children_;
    return std::find(kids.begin(), kids.end(), ca[i]) < std::find(kids.begin(), kids.end(), cb[i]);
}

// ---- searches ----

SceneObject* Scene::FindByName(std::string_view name) const {
    for (const auto& o : owned_)
        if (o && o->activeInHierarchy_ && !o->isTemplate_ && o->name_ == name) return o.get();
    return nullptr;
}

SceneObject* Scene::FindByTag(std::string_view tag) const {
    for (const auto& o : owned_)
        if (o && o->activeInHierarchy_ && !o->isTemplate_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Scene::FindAllByTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (const auto& o : owned_)
        if (o && o->activeInHierarchy_ && !o->isTemplate_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}

SceneObject* Scene::FindByPath(std::string_view path) const {
    // "Hall/Door/Lock" looks for a root "Hall" and asks it for "Door/Lock". Roots may share a
    // name, so a miss under one goes on to the next.
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& o : owned_) {
        if (!o || o->parent_ || o->destroyed_ || o->name_ != first) continue;
        if (slash == std::string_view::npos) return o.get();
        if (SceneObject* found = o->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::vector<SceneObject*> Scene::objects() const {
    std::vector<SceneObject*> out;
    // Depth first, each object before its children; HierarchyLess has to agree with this order.
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
        out.push_back(&o);
        for (SceneObject* c : o.children_) walk(*c);
    };
    for (SceneObject* r : roots()) walk(*r);
    return out;
}

std::vector<SceneObject*> Scene::roots() const {
    std::vector<SceneObject*> out;
    for (const auto& o : owned_)
        if (o && !o->parent_ && !o->destroyed_) out.push_back(o.get());
    return out;
}

// ---- dispatch ----

namespace {
// The one error line of the engine's error policy: object, component, callback, reason.
void ReportFailure(const Component& c, const char* callback, const char* what) {
    std::string where = c.objectOrNull() ? c.objectOrNull()->path() : std::string("(no object)");
    const std::string& type = c.typeName();
    Log::Error(where + ": " + (type.empty() ? std::string("component") : type) + "." + callback +
               ": " + what);
}
}  // namespace

// Reports a failure and returns normally, so one failing callback does not keep the others from
// running.
void Scene::Guard(Component& c, const char* callback, const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ReportFailure(c, callback, e.what());
    }
}

void Scene::ForEachLive(const char* callback, const std::function<void(Component&)>& f) {
    // The count is fixed at the start, so components attached by a callback wait for the next
    // pass; the second bound covers a list that shrinks meanwhile.
    std::size_t n = dispatch_.size();
    for (std::size_t i = 0; i < n && i < dispatch_.size(); ++i) {
        Component* c = dispatch_[i];
        if (c && c->live_) Guard(*c, callback, [&] { f(*c); });
    }
}

void Scene::DispatchBeforeFirstFrame() {
    // Repeats until nothing is queued, so components enabled by a BeforeFirstFrame get theirs in
    // the same call.
    while (!pendingStart_.empty()) {
        auto pending = std::move(pendingStart_);
        pendingStart_.clear();
        for (Handle h : pending) {
            auto* c = static_cast<Component*>(Registered::Resolve(h));
            // One that is no longer live is dropped here; Refresh queues it again when it is next
            // enabled.
            if (!c || !c->live_ || c->started_) continue;
            c->started_ = true;
            Guard(*c, "BeforeFirstFrame", [c] { c->BeforeFirstFrame(); });
        }
    }
}

void Scene::CompactCalls(int list) {
    auto& calls = calls_[list];
    std::erase(calls, nullptr);
    for (std::size_t i = 0; i < calls.size(); ++i) calls[i]->callSlot_[list] = i;
    callHoles_[list] = 0;
}

template <typename F>
void Scene::DispatchList(int list, const char* callback, F call) {
    auto& calls = calls_[list];
    // Compacts before the walk begins, when no index is in use yet. A list of 200 entries is
    // compacted at 101 holes, not at 100.
    if (callHoles_[list] >= 64 && callHoles_[list] * 2 > calls.size()) CompactCalls(list);
    const unsigned skip = 1u << list;
    std::size_t n = calls.size();
    // Walks by index, since a callback that attaches a component may make the vector reallocate.
    for (std::size_t i = 0; i < n && i < calls.size(); ++i) {
        Component* c = calls[i];
        // started_ keeps the frame callbacks from coming before BeforeFirstFrame.
        if (!c || !c->live_ || !c->started_) continue;
        try {
            call(*c);
        } catch (const std::exception& e) {
            ReportFailure(*c, callback, e.what());
        }
        // Not overridden: never called again. (A component destroyed by its own callback has
        // already left the list.)
        if (i < calls.size() && calls[i] == c && (c->skips_ & skip)) {
            calls[i] = nullptr;
            ++callHoles_[list];
        }
    }
}

void Scene::DispatchPhysicsStep() {
    DispatchList(Component::kPhysicsStepList, "PhysicsStep", [](Component& c) { c.PhysicsStep(); });
}
void Scene::DispatchEveryFrame() {
    DispatchList(Component::kEveryFrameList, "EveryFrame", [](Component& c) { c.EveryFrame(); });
}
void Scene::DispatchAfterUpdate() {
    DispatchList(Component::kAfterUpdateList, "AfterUpdate", [](Component& c) { c.AfterUpdate(); });
}
void Scene::DispatchGuiPass() {
    DispatchList(Component::kGuiPassList, "GuiPass", [](Component& c) { c.GuiPass(); });
}

SequenceRunner::Guard Scene::SequenceGuard() {
    // The returned function holds this scene, so it must not outlive it. A sequence whose owner is
    // gone is not resumed, and one without a name is reported as "sequence".
    return [this](Handle owner, const std::string& n, Sequence& s) {
        auto* c = static_cast<Component*>(Registered::Resolve(owner));
        if (!c) return;
        Guard(*c, n.empty() ? "sequence" : n.c_str(), [&s] { s.Resume(); });
    };
}

void Scene::ResumeSequences() {
    sequences_.ResumeDue(SequenceGuard());
}

void Scene::DispatchQuit() {
    // Goes through dispatch_ and not a callback list, so live components that have not started yet
    // are told too.
    ForEachLive("OnQuit", [](Component& c) { c.OnQuit(); });
}

}  // namespace korvel
