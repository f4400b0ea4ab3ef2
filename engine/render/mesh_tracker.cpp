/*
 * Touch compares a mesh with its stored entry and, on a difference, rebuilds the entry with a
 * fresh validity check and box. Find and IsDrawable only read entries, so a mesh has to be touched
 * first.
 */
#include "engine/render/mesh_tracker.h"

#include "engine/core/log.h"

namespace korvel {

bool MeshTracker::Touch(const Mesh* mesh, std::uint64_t frame) {
    if (!mesh) return false;
    auto [it, added] = entries_.try_emplace(mesh);
    Entry& e = it->second;
    // Stamped before the early return, so unchanged meshes still count as used in DropUnused.
    e.lastUsedFrame = frame;
    bool changed = added || e.version != mesh->version || e.vertexCount != mesh->vertices.size() ||
                   e.indexCount != mesh->triangles.size();
    if (!changed) return false;
    e.version = mesh->version;
    e.vertexCount = mesh->vertices.size();
    e.indexCount = mesh->triangles.size();
    bool normalsOk = mesh->normals.empty() || mesh->normals.size() == mesh->vertices.size();
    e.drawable = mesh->IsValid() && normalsOk;
    e.bounds = VertexBounds(*mesh);
    if (!e.drawable)
        Log::Warning("mesh '" + mesh->name + "' has triangle indices or attributes that do not " +
                     "match its vertices; it is not drawn");
    // A changed but undrawable mesh returns false, so it is not uploaded; its stored version keeps
    // the warning from repeating.
    return e.drawable;
}

Bounds VertexBounds(const Mesh& mesh) {
    if (mesh.vertices.empty()) return {};
    // Starting from a vertex rather than zero keeps the origin out of the box: x from 2 to 6 gives
    // centre 4 and half size 2.
    Vector3 lo = mesh.vertices[0], hi = mesh.vertices[0];
    for (const Vector3& v : mesh.vertices) {
        lo = Min(lo, v);
        hi = Max(hi, v);
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

const MeshTracker::Entry* MeshTracker::Find(const Mesh* mesh) const {
    auto it = entries_.find(mesh);
    return it == entries_.end() ? nullptr : &it->second;
}

bool MeshTracker::IsDrawable(const Mesh* mesh) const {
    auto it = entries_.find(mesh);
    // The lookup comes first, so a null or unknown pointer is not dereferenced.
    return it != entries_.end() && it->second.drawable && !mesh->triangles.empty();
}

}  // namespace korvel
