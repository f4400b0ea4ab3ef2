/*
 * Creates a scene object under the given parent and gives it the mesh and renderer it needs to be
 * drawn.
 */
#include "engine/render/primitive_objects.h"

#include "engine/render/mesh_holder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"

namespace korvel {

SceneObject& CreatePrimitive(Scene& scene, PrimitiveType type, std::string name,
                             SceneObject* parent) {
    SceneObject& o = scene.CreateObject(std::move(name), parent);
    MeshHolder& holder = o.AddComponent<MeshHolder>();
    // Kept beside the mesh, so the holder still tells which primitive it shows.
    holder.primitive = type;
    holder.mesh = PrimitiveMesh(type);
    o.AddComponent<MeshRenderer>();
    return o;
}

}  // namespace korvel
