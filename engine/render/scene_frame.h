// Turns the scene's render components into the renderer's frame: enabled cameras on active
// objects (in scene order; the renderer sorts them by depth), mesh renderers with their
// MeshHolder's mesh, sprite renderers as quads, lights, and the scene's fog and ambient light.
// The pointers in the frame stay valid until the scene changes.
#pragma once

#include <vector>

#include "engine/mesh/mesh.h"
#include "engine/render/render_frame.h"
#include "engine/render/texture_cache.h"

namespace korvel {

class Scene;
class Camera;

// The draw look of a material resource: its "_Color" and texture (null: plain white).
DrawMaterial LookOf(const Material* material, TextureCache& textures);

// Fills frame.cameras; `cameras` gets the component of each entry.
void CollectCameras(const Scene& scene, RenderFrame& frame, std::vector<Camera*>& cameras);
// Fills frame.items, lights, fog and ambient. `spriteQuad` is the 1 x 1 two-sided quad
// sprites are drawn with; billboards and particles face `mainCamera` (may be null).
void CollectDrawables(const Scene& scene, RenderFrame& frame, TextureCache& textures,
                      const Mesh& spriteQuad, const Camera* mainCamera);

}  // namespace korvel
