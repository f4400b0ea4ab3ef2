// Plain extruded walls (TesmoBuildGen's wall mesh: footprint point i at vertex 2i, the roof
// point above it at 2i + 1, two triangles per face) made ready for a window texture: every
// face gets its own vertices (flat shading, sharp corners) and texture coordinates that count
// window bays across the face (a whole number of bays about `bayWidth` metres wide) and
// storeys up from `baseY`.
#pragma once

#include "engine/mesh/mesh.h"

namespace korvel {

Mesh BayWalls(const Mesh& walls, float baseY, float storeyHeight, float bayWidth);

}  // namespace korvel
