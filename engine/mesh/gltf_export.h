// Writes meshes as one glTF 2.0 file (.gltf, JSON with the buffer embedded as a base64 data
// URI) that common 3D tools open: one node and one mesh per part, positions, normals and
// texture coordinates where the mesh has them, 32-bit indices. The engine's frame is
// left-handed (x right) and glTF's right-handed (x left, seen along +z), so x is mirrored, which
// also turns the engine's clockwise front faces into glTF's counter-clockwise ones.
#pragma once

#include <string>
#include <vector>

#include "engine/mesh/mesh.h"

namespace korvel {

struct GltfPart {
    std::string name;
    Mesh mesh;  // in world space (metres)
};

// The glTF document. Parts without triangles, or whose mesh is not valid, are left out.
std::string GltfDocument(const std::vector<GltfPart>& parts);
// Writes the document atomically (a temporary file renamed over the target); false when the
// file cannot be written.
bool WriteGltf(const std::string& path, const std::vector<GltfPart>& parts);

}  // namespace korvel
