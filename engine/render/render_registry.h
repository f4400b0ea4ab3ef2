// RenderRegistry: the live cameras, renderers, lights and widgets of a scene, kept up to date
// as components come alive, go and change (the scene's listener), so a frame gathers what it
// draws without walking the scene. Static mesh renderers are kept apart with a change count:
// their draw items are built again only when that count moves. Used by the render system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/scene/scene.h"

namespace korvel {

class Camera;
class MeshRenderer;

// Components in the order they were added, with O(1) removal (holes filled by compaction).
class ComponentSlots {
  public:
    bool Add(Component* c);
    bool Remove(Component* c);
    bool Contains(Component* c) const { return at_.count(c) != 0; }
    // Holes are null; skip them.
    const std::vector<Component*>& items() const { return items_; }
    std::size_t size() const { return at_.size(); }

  private:
    std::vector<Component*> items_;
    std::unordered_map<Component*, std::size_t> at_;
    std::size_t holes_ = 0;
};

class RenderRegistry final : public SceneListener {
  public:
    // What a live component is to the renderer.
    enum class Kind { None, Camera, Drawable, Holder, Light, Widget };

    // Listens to `scene` and takes in what is live in it now.
    explicit RenderRegistry(Scene& scene);
    ~RenderRegistry() override;
    RenderRegistry(const RenderRegistry&) = delete;
    RenderRegistry& operator=(const RenderRegistry&) = delete;

    Scene* scene() const { return scene_; }

    // Enabled cameras on active objects, in creation order of their objects.
    std::vector<Camera*> Cameras() const;
    // Dynamic mesh renderers, sprites, terrains and particle renderers (holes are null).
    const std::vector<Component*>& drawables() const { return drawables_.items(); }
    const std::vector<Component*>& lights() const { return lights_.items(); }
    // Static mesh renderers (holes are null) and a count that moves whenever that set, or
    // what a member draws, may have changed.
    const std::vector<Component*>& statics() const { return statics_.items(); }
    std::uint64_t staticChanges() const { return staticChanges_; }
    void MarkStaticsChanged() { ++staticChanges_; }
    // Objects with a live widget, in scene order (parents before children).
    std::vector<SceneObject*> WidgetObjects() const;

    static Kind KindOf(Component& c);

    void OnComponentLive(Component& c) override;
    void OnComponentDead(Component& c) override;
    void OnComponentChanged(Component& c) override;
    void OnSceneGone() override { scene_ = nullptr; }

  private:
    void Take(Component& c);
    void Drop(Component& c);

    Scene* scene_;
    ComponentSlots cameras_, drawables_, statics_, lights_;
    // Live widget components per object.
    std::unordered_map<SceneObject*, int> widgetObjects_;
    std::uint64_t staticChanges_ = 1;
};

}  // namespace korvel
