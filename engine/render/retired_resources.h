// Meshes and textures whose owners are going away: the owner calls Retire* from its
// destructor, and the render system hands the list to its renderer (ForgetMesh,
// ForgetTexture) before the next frame is drawn, so no renderer follows a dead pointer or
// mistakes a new mesh at the same address for the old one. Main thread only.
#pragma once

#include <vector>

#include "engine/mesh/mesh.h"
#include "engine/render/texture.h"

namespace korvel {

// Retiring is recorded only while a render system listens (so runs without one keep no list).
void SetRetireListening(bool on);
void RetireMesh(const Mesh* mesh);
void RetireTexture(const Texture* texture);
// The ones retired since the last call.
std::vector<const Mesh*> TakeRetiredMeshes();
std::vector<const Texture*> TakeRetiredTextures();

}  // namespace korvel
