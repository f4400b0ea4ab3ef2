// Appending one mesh to another, so many small pieces (facade panels) become one mesh per
// material: one renderer and one upload instead of hundreds.
#pragma once

#include "engine/mesh/mesh.h"

namespace korvel {

// dst gains src's vertices, texture coordinates, normals and triangles (indices moved past
// dst's vertices). Bounds are left to the caller.
void AppendMesh(Mesh& dst, const Mesh& src);

}  // namespace korvel
