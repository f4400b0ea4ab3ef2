/*
 * Manages the choice between a shared material and a private copy made on first demand; the copy
 * wins while it exists.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/scene/scene.h"

namespace korvel {

// Clones the private material, so recolouring the copied renderer leaves the original alone.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : RenderComponent(other),
      sharedMaterial(other.sharedMaterial),
      isStatic(other.isStatic),
      own_(other.own_ ? std::make_unique<Material>(*other.own_) : nullptr) {}

Material& MeshRenderer::material() {
    if (!own_) {
        own_ = sharedMaterial ? std::make_unique<Material>(*sharedMaterial)
                              : std::make_unique<Material>();
        own_->SetName((sharedMaterial ? sharedMaterial->name() : std::string("Default")) +
                      " (own)");
        own_->SetPath({});
    }
    return *own_;
}

void MeshRenderer::SetStatic(bool on) {
    isStatic = on;
    // Without an object there is no scene to tell, and only the flag changes.
    if (SceneObject* o = objectOrNull()) o->scene().NotifyChanged(*this);
}

void MeshRenderer::SetSharedMaterial(Material* m) {
    sharedMaterial = m;
    // Destroys the private copy, so references obtained earlier from material() must not be used
    // after this.
    own_.reset();
}

const Material* MeshRenderer::drawnMaterial() const {
    if (own_) return own_.get();
    return sharedMaterial.get();
}

void MeshRenderer::Describe(Fields<MeshRenderer>& f) {
    f.Field("material", &MeshRenderer::sharedMaterial).Field("isStatic", &MeshRenderer::isStatic);
    f.Field<int>("sortingOrder", &MeshRenderer::sortingOrder);
}

}  // namespace korvel
