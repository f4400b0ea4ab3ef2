// MeshRenderer: draws the MeshHolder's mesh of its object with a material: the shared
// material resource, or this renderer's own copy once material() has been asked for (so
// changing "_Color" on one renderer leaves the others that share the resource alone).
// Static renderers never move and are batched with others of the same look: the render system
// takes in a static renderer's mesh, material and placement when it comes alive (or is marked
// with SetStatic), and again when a mesh changes through Mesh::MarkChanged; other changes to a
// static object are picked up by a slow background check, so change them through SetStatic.
#pragma once

#include <memory>

#include "engine/render/render_component.h"
#include "engine/resources/basic_assets.h"
#include "engine/scene/fields.h"

namespace korvel {

class MeshRenderer : public RenderComponent {
  public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other);

    Ref<Material> sharedMaterial;  // scene: a material resource; null draws plain white
    bool isStatic = false;

    // Marks the renderer static or not and tells the render system at once; calling it
    // again with the same value takes in the object's mesh, material and placement anew.
    void SetStatic(bool on);

    // This renderer's own material, copied from the shared one (or a plain white one) the
    // first time it is asked for.
    Material& material();
    bool hasOwnMaterial() const { return own_ != nullptr; }
    // Sets the shared material and drops the own copy, so the renderer shows `m` (null: white).
    void SetSharedMaterial(Material* m);
    // What is drawn: the own copy, else the shared material, else null.
    const Material* drawnMaterial() const;

    static void Describe(Fields<MeshRenderer>& f);

  private:
    std::unique_ptr<Material> own_;
};

}  // namespace korvel
