// Primitive scene objects: a new object with a MeshHolder holding the primitive's mesh and a
// MeshRenderer (plain white until given a material). Colliders are the caller's to add.
#pragma once

#include <string>

#include "engine/render/primitive_meshes.h"

namespace korvel {

class Scene;
class SceneObject;

SceneObject& CreatePrimitive(Scene& scene, PrimitiveType type, std::string name,
                             SceneObject* parent = nullptr);

}  // namespace korvel
