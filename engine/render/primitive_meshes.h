// Ready-made meshes with clockwise front faces: box, quad, sphere, cylinder and plane. Used by
// the primitive objects of scenes (cube, sphere, cylinder, plane), sprites, tests, benchmarks
// and debugging shapes.
#pragma once

#include "engine/mesh/mesh.h"

namespace korvel {

// A box of `size` centred on the origin: 24 vertices (flat normals), 12 triangles, faces out.
Mesh BoxMesh(Vector3 size = {1, 1, 1});
// A width x height quad in the xy plane centred on the origin, its front facing -z (towards a
// camera that looks along +z); uv (0, 0) at its bottom left.
Mesh QuadMesh(float width = 1, float height = 1);
// The same quad with a second, back-facing copy, so it shows from both sides (sprites).
Mesh DoubleSidedQuadMesh(float width = 1, float height = 1);
// A sphere of `radius` about the origin: `rings` bands from pole to pole, `segments` around.
Mesh SphereMesh(float radius = 0.5f, int segments = 24, int rings = 16);
// An upright cylinder about the y axis, centred on the origin, with caps.
Mesh CylinderMesh(float radius = 0.5f, float height = 2, int segments = 24);
// A flat square in the xz plane facing up (+y), centred on the origin.
Mesh PlaneMesh(float size = 10);

enum class PrimitiveType { None, Cube, Sphere, Cylinder, Plane };
// The mesh of a primitive (empty for None).
Mesh PrimitiveMesh(PrimitiveType type);

}  // namespace korvel
