/*
 * Joins one mesh onto the end of another, first padding the destination's short uv and normals so
 * that every later entry lines up with its vertex.
 */
#include "designer/geometry/mesh_append.h"

namespace korvel {

void AppendMesh(Mesh& dst, const Mesh& src) {
    const int base = static_cast<int>(dst.vertices.size());
    // Texture coordinates and normals stay matched to vertices even when one side has none.
    if (dst.uv.size() != dst.vertices.size()) dst.uv.resize(dst.vertices.size());
    if (dst.normals.size() != dst.vertices.size()) dst.normals.resize(dst.vertices.size());
    dst.vertices.insert(dst.vertices.end(), src.vertices.begin(), src.vertices.end());
    if (src.uv.size() == src.vertices.size())
        dst.uv.insert(dst.uv.end(), src.uv.begin(), src.uv.end());
    else
        dst.uv.resize(dst.vertices.size());
    if (src.normals.size() == src.vertices.size())
        dst.normals.insert(dst.normals.end(), src.normals.begin(), src.normals.end());
    else
        dst.normals.resize(dst.vertices.size());
    // Indices shift by the vertex count taken before the insert: with 4 vertices already there,
    // triangle 0, 1, 2 becomes 4, 5, 6.
    for (int i : src.triangles) dst.triangles.push_back(base + i);
    dst.MarkChanged();
}

}  // namespace korvel
