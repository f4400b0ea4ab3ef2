// Geometry of one look gathered into one mesh, for the station's builders: boxes and single
// faces with texture coordinates in metres divided by the look's tile size, so tiles keep
// their size on every face. Clockwise front faces, as the engine draws them.
#pragma once

#include "engine/component_api.h"
#include "engine/mesh/mesh.h"

namespace korvel {

struct MeshBatch {
    Mesh mesh;
    float tile = 1;  // metres of surface per texture repeat

    // All six faces, facing out.
    void Box(Vector3 center, Vector3 size);
    // One face seen from the side `normal` points to; halfRight and halfUp span it.
    void Face(Vector3 center, Vector3 normal, Vector3 halfRight, Vector3 halfUp);
    // An upright cylinder about the y axis, its side only.
    void Cylinder(Vector3 center, float radius, float height, int segments = 12);
    bool empty() const { return mesh.vertices.empty(); }
    // Bounds and version, once the geometry is complete.
    Mesh Finish();
};

}  // namespace korvel
