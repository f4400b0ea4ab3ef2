/*
 * Fills an empty mesh from the chosen primitive on creation and retires the mesh on destruction.
 */
#include "engine/render/mesh_holder.h"

#include "engine/render/retired_resources.h"

namespace korvel {

MeshHolder::~MeshHolder() {
    RetireMesh(&mesh);
}

void MeshHolder::OnCreate() {
    if (primitive != PrimitiveType::None && mesh.vertices.empty()) {
        // Assigning the primitive overwrites the version, so the old one is saved and raised by
        // one.
        std::uint32_t version = mesh.version;
        mesh = PrimitiveMesh(primitive);
        mesh.version = version + 1;
    }
}

void MeshHolder::Describe(Fields<MeshHolder>& f) {
    f.Field("primitive", &MeshHolder::primitive);
}

}  // namespace korvel
