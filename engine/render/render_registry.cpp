/*
 * Keeps running lists of a scene's live cameras, lights, renderers and objects with widgets, so
 * that callers need not search the scene for them. The constructor takes in what is already live;
 * after that the scene's listener calls lead to Take and Drop, which both go by KindOf and have to
 * mirror each other. staticChanges_ moves when the set of static renderers changes or a mesh
 * holder beside one comes or goes.
 */
#include "engine/render/render_registry.h"

#include <algorithm>
#include <typeinfo>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_holder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/terrain_renderer.h"
#include "engine/widgets/widgets.h"

namespace korvel {

bool ComponentSlots::Add(Component* c) {
    // The size before the push is the slot c is about to get. A component already present changes
    // nothing.
    if (!at_.try_emplace(c, items_.size()).second) return false;
    items_.push_back(c);
    return true;
}

bool ComponentSlots::Remove(Component* c) {
    auto it = at_.find(c);
    if (it == at_.end()) return false;
    // The slot is emptied, not erased, so the other indices in at_ stay right; whoever walks the
    // list has to skip nulls.
    items_[it->second] = nullptr;
    at_.erase(it);
    // Compact once holes are half the list: the order of the rest is kept.
    if (++holes_ * 2 > items_.size() && holes_ >= 16) {
        std::erase(items_, nullptr);
        // Erasing shifted the survivors, so every index is written anew. Starting from 30 full
        // slots, the 16th removal leads here (32 > 30); from 40 it is the 21st (42 > 40).
        for (std::size_t i = 0; i < items_.size(); ++i) at_[items_[i]] = i;
        holes_ = 0;
    }
    return true;
}

RenderRegistry::RenderRegistry(Scene& scene) : scene_(&scene) {
    scene.AddListener(this);
    for (SceneObject* o : scene.objects())
        for (const auto& c : o->components())
            if (c->isActiveAndEnabled()) Take(*c);
}

RenderRegistry::~RenderRegistry() {
    if (scene_) scene_->RemoveListener(this);
}

RenderRegistry::Kind RenderRegistry::KindOf(Component& c) {
    // Worked out once per type: a type test per component would cost more than it finds.
    static std::unordered_map<const std::type_info*, Kind> kinds;
    // Through a reference, typeid gives the object's actual class, so a derived class gets an
    // entry of its own.
    const std::type_info* type = &typeid(c);
    auto it = kinds.find(type);
    if (it != kinds.end()) return it->second;
    Kind kind = Kind::None;
    if (dynamic_cast<Camera*>(&c))
        kind = Kind::Camera;
    else if (dynamic_cast<MeshRenderer*>(&c) || dynamic_cast<SpriteRenderer*>(&c) ||
             dynamic_cast<TerrainRenderer*>(&c) || dynamic_cast<ParticleRenderer*>(&c))
        kind = Kind::Drawable;
    else if (dynamic_cast<Light*>(&c))
        kind = Kind::Light;
    else if (dynamic_cast<TextLabel*>(&c) || dynamic_cast<SpriteWidget*>(&c) ||
             dynamic_cast<Slider*>(&c) || dynamic_cast<FillImage*>(&c) || dynamic_cast<UiText*>(&c))
        kind = Kind::Widget;
    else if (dynamic_cast<MeshHolder*>(&c))
        kind = Kind::Holder;  // see Take
    kinds.emplace(type, kind);
    return kind;
}

void RenderRegistry::Take(Component& c) {
    switch (KindOf(c)) {
        case Kind::Camera:
            cameras_.Add(&c);
            return;
        case Kind::Light:
            lights_.Add(&c);
            return;
        case Kind::Widget:
            // A count, not a flag: an object with two live widgets stays listed until both are
            // dropped.
            ++widgetObjects_[&c.object()];
            return;
        case Kind::Drawable:
            if (auto* m = ComponentAs<MeshRenderer>(c); m && m->isStatic) {
                if (statics_.Add(&c)) ++staticChanges_;
            } else {
                drawables_.Add(&c);
            }
            return;
        case Kind::Holder:
            // A mesh holder coming or going changes what a static renderer beside it draws.
            if (auto* m = c.object().GetComponent<MeshRenderer>(); m && statics_.Contains(m))
                ++staticChanges_;
            return;
        case Kind::None:
            return;
    }
}

void RenderRegistry::Drop(Component& c) {
    switch (KindOf(c)) {
        case Kind::Camera:
            cameras_.Remove(&c);
            return;
        case Kind::Light:
            lights_.Remove(&c);
            return;
        case Kind::Widget: {
            auto it = widgetObjects_.find(&c.object());
            if (it != widgetObjects_.end() && --it->second <= 0) widgetObjects_.erase(it);
            return;
        }
        case Kind::Drawable:
            // isStatic may have changed since Take, so the flag cannot tell which list holds the
            // component. Both are tried, and Remove does nothing where it is absent.
            if (statics_.Remove(&c)) ++staticChanges_;
            drawables_.Remove(&c);
            return;
        case Kind::Holder:
            if (auto* m = c.object().GetComponent<MeshRenderer>(); m && statics_.Contains(m))
                ++staticChanges_;
            return;
        case Kind::None:
            return;
    }
}

void RenderRegistry::OnComponentLive(Component& c) {
    Take(c);
}
void RenderRegistry::OnComponentDead(Component& c) {
    Drop(c);
}

void RenderRegistry::OnComponentChanged(Component& c) {
    if (KindOf(c) != Kind::Drawable) return;
    // Marked static or dynamic, or asked to be taken in again.
    Drop(c);
    Take(c);
    // Added for dynamic renderers too. A static one that stays static adds 3 in all (drop, take
    // and this), so compare the counter for change and read nothing into its size.
    ++staticChanges_;
}

std::vector<Camera*> RenderRegistry::Cameras() const {
    std::vector<Camera*> out;
    for (Component* c : cameras_.items())
        if (c) out.push_back(static_cast<Camera*>(c));
    // Cameras of one object keep their component order (a stable sort).
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        return Scene::CreationLess(a->object(), b->object());
    });
    return out;
}

std::vector<SceneObject*> RenderRegistry::WidgetObjects() const {
    std::vector<SceneObject*> out;
    out.reserve(widgetObjects_.size());
    for (const auto& [o, n] : widgetObjects_) out.push_back(o);
    // Without a scene there is no hierarchy to rank by, and the objects come in the map's own
    // order.
    if (scene_)
        std::sort(out.begin(), out.end(), [this](const SceneObject* a, const SceneObject* b) {
            return scene_->HierarchyLess(*a, *b);
        });
    return out;
}

}  // namespace korvel
