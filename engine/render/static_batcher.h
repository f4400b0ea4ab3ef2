// Static batching: draw items marked static that share a material and a layer and lie in the
// same square chunk of the ground plane are merged into one world-space mesh, so a city of
// thousands of buildings costs a few draws per camera while culling still works per chunk.
// Regrouped chunk by chunk, only where the static items changed. Shared by both renderers.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/mesh/mesh.h"
#include "engine/render/render_frame.h"

namespace korvel {

struct StaticBatch {
    DrawMaterial material;
    int layer = 0;
    Mesh mesh;          // merged, in world space
    int itemCount = 0;  // static draw items merged into it
    // Different for every batch ever built, so a backend keeps its buffers for the batches
    // that survive a regroup and uploads only the new ones.
    std::uint64_t revision = 0;
};

class StaticBatcher {
  public:
    // Chunk side in metres along x and z.
    explicit StaticBatcher(float chunkSize = 128) : chunkSize_(chunkSize) {}

    // Regroups the chunks whose static items (those of frame.items marked static and those of
    // frame.statics) differ from the last call; true when any did. Nothing is looked at item
    // by item when the frame's static scene is the same version as before and frame.items
    // holds no static item.
    bool Update(const RenderFrame& frame);
    // Chunk by chunk; the batches of one chunk are next to each other.
    const std::vector<StaticBatch>& batches() const { return batches_; }
    // Bumped at every regroup.
    std::uint64_t generation() const { return generation_; }
    // A mesh is about to be destroyed: the chunks that hold it regroup on the next Update.
    void Forget(const Mesh* mesh);
    // Everything regroups on the next Update.
    void Invalidate();

  private:
    struct MeshInfo {
        std::uint32_t version = 0;
        std::size_t vertices = 0, indices = 0;
        bool drawable = false;
        Bounds bounds;  // of the vertices
    };
    struct Chunk {
        std::uint64_t fingerprint = 0;
        std::vector<const Mesh*> meshes;   // sorted
        std::size_t first = 0, count = 0;  // its batches in batches_
    };
    const MeshInfo& Info(const Mesh& mesh);

    float chunkSize_;
    std::uint64_t legacy_ = 0;  // fingerprint of the static items of frame.items
    const StaticScene* statics_ = nullptr;
    std::uint64_t staticsVersion_ = 0;
    bool valid_ = false;
    std::map<std::pair<long, long>, Chunk> chunks_;
    std::unordered_map<const Mesh*, MeshInfo> meshInfo_;
    std::unordered_set<const Mesh*> batched_;  // the meshes of every chunk
    std::vector<StaticBatch> batches_;
    std::uint64_t generation_ = 0;
    std::uint64_t nextRevision_ = 1;
};

}  // namespace korvel
