// Remembers which version of each mesh a renderer has taken in, so a mesh is uploaded once per
// version, and whether that version can be drawn at all (a mesh with bad triangle indices is
// reported once and skipped). Shared by the OpenGL and headless renderers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/mesh/mesh.h"

namespace korvel {

// The box around a mesh's vertices (zero box for no vertices).
Bounds VertexBounds(const Mesh& mesh);

class MeshTracker {
  public:
    struct Entry {
        std::uint32_t version = 0;
        std::size_t vertexCount = 0;
        std::size_t indexCount = 0;
        bool drawable = false;
        Bounds bounds;  // from the vertices, so culling never trusts stale mesh bounds
        std::uint64_t lastUsedFrame = 0;
    };

    // Looks at the mesh this frame; true when it is new or changed since it was last taken in
    // (the caller uploads it then). A changed size also counts, as a guard against a new mesh
    // at the address of a forgotten one.
    bool Touch(const Mesh* mesh, std::uint64_t frame);
    bool IsDrawable(const Mesh* mesh) const;
    // The entry of a touched mesh, or null.
    const Entry* Find(const Mesh* mesh) const;
    void Forget(const Mesh* mesh) { entries_.erase(mesh); }
    // Drops meshes unused for more than `frames` frames; calls onDrop for each.
    template <typename F>
    void DropUnused(std::uint64_t frame, std::uint64_t frames, F onDrop) {
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (frame - it->second.lastUsedFrame > frames) {
                onDrop(it->first);
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }
    std::size_t size() const { return entries_.size(); }

  private:
    std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace korvel
