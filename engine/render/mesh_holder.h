// MeshHolder: the mesh of a scene object, drawn by a MeshRenderer on the same object (and
// read by mesh colliders). Code builds or replaces `mesh` at run time (call MarkChanged or
// bump its version so renderers upload it again); a scene file can name a primitive instead.
#pragma once

#include "engine/mesh/mesh.h"
#include "engine/render/primitive_meshes.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace korvel {

KORVEL_ENUM_NAMES(PrimitiveType, "None", "Cube", "Sphere", "Cylinder", "Plane");

class MeshHolder : public Component {
  public:
    MeshHolder() = default;
    MeshHolder(const MeshHolder&) = default;
    // Tells the renderers to drop what they hold for this mesh.
    ~MeshHolder() override;

    Mesh mesh;
    // Scene files: a primitive fills an empty mesh on creation.
    PrimitiveType primitive = PrimitiveType::None;

    void OnCreate() override;
    static void Describe(Fields<MeshHolder>& f);
};

}  // namespace korvel
