// Static batching: draw items marked static that share a material and a layer and lie in the
// same square chunk of the ground plane are merged into one world-space mesh, so a city of
// thousands of buildings costs a few draws per camera while culling still works per chunk.
// Regrouped only when the set of static items changes. Shared by both renderers.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/mesh/mesh.h"
#include "engine/render/render_frame.h"

namespace korvel {

struct StaticBatch {
    DrawMaterial material;
    int layer = 0;
    Mesh mesh;          // merged, in world space
    int itemCount = 0;  // static draw items merged into it
};

class StaticBatcher {
public:
    // Chunk side in metres along x and z.
    explicit StaticBatcher(float chunkSize = 128) : chunkSize_(chunkSize) {}

    // Regroups when the static items of `items` (meshes, versions, placements, materials,
    // layers, order) differ from the last call; true when it did.
    bool Update(const std::vector<DrawItem>& items);
    const std::vector<StaticBatch>& batches() const { return batches_; }
    // Bumped at every regroup, for backends that keep buffers per batch.
    std::uint64_t generation() const { return generation_; }
    // Forces a regroup on the next Update (a mesh was forgotten).
    void Invalidate() { signature_ = 0, valid_ = false; }

private:
    float chunkSize_;
    std::uint64_t signature_ = 0;
    bool valid_ = false;
    std::uint64_t generation_ = 0;
    std::vector<StaticBatch> batches_;
};

}  // namespace korvel
