// Ready-made meshes with clockwise front faces: a box and a quad. Used by tests, benchmarks,
// debugging shapes and placeholder objects.
#pragma once

#include "engine/mesh/mesh.h"

namespace korvel {

// A box of `size` centred on the origin: 24 vertices (flat normals), 12 triangles, faces out.
Mesh BoxMesh(Vector3 size = {1, 1, 1});
// A width x height quad in the xy plane centred on the origin, its front facing -z (towards a
// camera that looks along +z); uv (0, 0) at its bottom left.
Mesh QuadMesh(float width = 1, float height = 1);

}  // namespace korvel
