// Turns the scene's render components into the renderer's frame: enabled cameras on active
// objects (in scene order; the renderer sorts them by depth), mesh renderers with their
// MeshHolder's mesh, sprite renderers as quads, lights, and the scene's fog and ambient light.
// What is gathered comes from the render registry, never from a walk of the scene; static
// mesh renderers go into a StaticScene that is built again only when they change.
// The pointers in the frame stay valid until the scene changes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/mesh/mesh.h"
#include "engine/render/render_frame.h"
#include "engine/render/render_registry.h"
#include "engine/render/texture_cache.h"

namespace korvel {

class Camera;
class MeshRenderer;

// The draw look of a material resource: its "_Color" and texture (null: plain white).
DrawMaterial LookOf(const Material* material, TextureCache& textures);

// Fills frame.cameras; `cameras` gets the component of each entry.
void CollectCameras(const RenderRegistry& registry, RenderFrame& frame,
                    std::vector<Camera*>& cameras);
// Fills frame.items (the dynamic ones), lights, fog and ambient. `spriteQuad` is the 1 x 1
// two-sided quad sprites are drawn with; billboards and particles face `mainCamera` (may be
// null). A dynamic mesh renderer found marked static moves to the registry's static set.
void CollectDrawables(RenderRegistry& registry, RenderFrame& frame, TextureCache& textures,
                      const Mesh& spriteQuad, const Camera* mainCamera);

// Keeps frame.statics: built again when the registry's static set changes or a mesh of it
// changed (Mesh::MarkChanged); a few static renderers a frame are also compared with what was
// taken in, so a static object changed in another way is noticed in the end.
class StaticSceneKeeper {
  public:
    // Static renderers compared per frame.
    static constexpr std::size_t kChecksPerFrame = 16;

    void Update(RenderRegistry& registry, TextureCache& textures, RenderFrame& frame);
    std::uint64_t rebuilds() const { return rebuilds_; }

  private:
    void Rebuild(RenderRegistry& registry, TextureCache& textures);

    std::shared_ptr<StaticScene> current_;
    std::vector<MeshRenderer*> sources_;   // the renderer of each item
    std::vector<std::uint32_t> versions_;  // each item's mesh version when taken in
    std::uint64_t registryChanges_ = 0;
    std::uint64_t meshChanges_ = 0;
    std::uint64_t nextVersion_ = 1;
    std::uint64_t rebuilds_ = 0;
    std::size_t cursor_ = 0;
};

}  // namespace korvel
