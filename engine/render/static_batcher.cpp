/*
 * Merges static draw items into larger meshes, grouped first by a grid square on the x and z axes
 * and then by look and layer. Update first asks whether anything changed at all, then fingerprints
 * each chunk and remakes only those that differ, moving the other batches over untouched. Each
 * chunk records its range in the batch list, so the chunks and the list must be replaced together.
 * Forgetting a mesh or invalidating leaves the batches in place until the next Update.
 */
#include "engine/render/static_batcher.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "engine/render/frustum.h"
#include "engine/render/mesh_tracker.h"

namespace korvel {

namespace {

// FNV-1a over raw bytes: a cheap fingerprint of the static items.
struct Fingerprint {
    std::uint64_t h = 1469598103934665603ull;
    // Each byte is mixed into the running value, so order counts: the same items in another order
    // give another fingerprint.
    void Bytes(const void* p, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <typename T>
    void Value(const T& v) {
        // Hashes the object's raw bytes, so pass only types without padding; a pointer is hashed
        // by its address, not by what it points to.
        Bytes(&v, sizeof v);
    }
};

void AddColor(Fingerprint& f, const Color& c) {
    f.Value(c.r), f.Value(c.g), f.Value(c.b), f.Value(c.a);
}

// Appends `mesh` transformed by `world` to `out`.
void AppendTransformed(Mesh& out, const Mesh& mesh, const Matrix4& world) {
    const Mesh* source = &mesh;
    Mesh withNormals;
    // Works on a copy, so the caller's mesh is left without normals as it was.
    if (mesh.normals.size() != mesh.vertices.size()) {
        withNormals = mesh;
        withNormals.RecalculateNormals();
        source = &withNormals;
    }
    // Normals need the inverse transpose to stay perpendicular under uneven scale: with scale (2,
    // 1, 1), a normal along (1, 1, 0) turns towards (0.5, 1, 0), not (2, 1, 0).
    Matrix4 normalMatrix = world.Inverse().Transpose();
    // Taken before any vertex is appended: with 4 vertices already in the batch, triangle 0, 1, 2
    // becomes 4, 5, 6.
    int base = static_cast<int>(out.vertices.size());
    for (std::size_t i = 0; i < source->vertices.size(); ++i) {
        out.vertices.push_back(world.MultiplyPoint3x4(source->vertices[i]));
        out.normals.push_back(normalMatrix.MultiplyVector(source->normals[i]).Normalized());
        out.uv.push_back(source->uv.empty() ? Vector2{} : source->uv[i]);
    }
    // A mirroring placement (negative determinant) flips the winding; swap two corners so the
    // front faces stay clockwise.
    Vector3 c0 = world.MultiplyVector({1, 0, 0}), c1 = world.MultiplyVector({0, 1, 0}),
            c2 = world.MultiplyVector({0, 0, 1});
    // Scale (-1, 1, 1) gives c0 x c1 = (0, 0, -1), and its dot product with c2 is -1, so the
    // placement mirrors.
    bool mirrored = Dot(Cross(c0, c1), c2) < 0;
    for (std::size_t t = 0; t + 2 < source->triangles.size(); t += 3) {
        int a = source->triangles[t], b = source->triangles[t + 1], c = source->triangles[t + 2];
        if (mirrored) std::swap(b, c);
        out.triangles.push_back(base + a);
        out.triangles.push_back(base + b);
        out.triangles.push_back(base + c);
    }
}

// Floor keeps squares equal in width across zero: with size 10, 3 falls in chunk 0 and -3 in chunk
// -1. Non-finite input goes to chunk 0, and the clamp keeps the result within a 32-bit long.
long ChunkOf(float coordinate, float chunkSize) {
    if (!std::isfinite(coordinate) || !(chunkSize > 0)) return 0;
    return std::lround(std::clamp(std::floor(coordinate / chunkSize), -1e9f, 1e9f));
}

}  // namespace

void StaticBatcher::Invalidate() {
    // With the chunks gone, the next Update finds no earlier one to match and builds each batch
    // anew.
    valid_ = false;
    chunks_.clear();
    batched_.clear();
    meshInfo_.clear();
}

void StaticBatcher::Forget(const Mesh* mesh) {
    // Done even for meshes in no batch, so a new mesh at the same address doesn't inherit these
    // bounds.
    meshInfo_.erase(mesh);
    if (!batched_.count(mesh)) return;  // in no chunk: most meshes forgotten are dynamic ones
    for (auto& [key, chunk] : chunks_)
        if (std::binary_search(chunk.meshes.begin(), chunk.meshes.end(), mesh)) {
            chunk.fingerprint = 0;  // never a real fingerprint's match: regrouped
            valid_ = false;
        }
}

const StaticBatcher::MeshInfo& StaticBatcher::Info(const Mesh& mesh) {
    MeshInfo& info = meshInfo_[&mesh];
    // Reuses the stored answer while version and counts agree. An entry with zero counts is filled
    // on each call, so a fresh entry can't pass for a known empty mesh.
    if (info.version != mesh.version || info.vertices != mesh.vertices.size() ||
        info.indices != mesh.triangles.size() || (info.vertices == 0 && info.indices == 0)) {
        info.version = mesh.version;
        info.vertices = mesh.vertices.size();
        info.indices = mesh.triangles.size();
        info.drawable = !mesh.triangles.empty() && mesh.IsValid();
        info.bounds = VertexBounds(mesh);
    }
    return info;
}

namespace {

// Covers what decides an item's place and look in a batch. Vertex data isn't read, so an edit that
// keeps the counts is seen only if the mesh's version moves.
void AddItem(Fingerprint& f, const DrawItem& item) {
    f.Value(item.mesh);
    f.Value(item.mesh->version);
    f.Value(item.mesh->vertices.size());
    f.Value(item.mesh->triangles.size());
    f.Bytes(item.world.m, sizeof item.world.m);
    AddColor(f, item.material.color);
    f.Value(item.material.texture);
    f.Value(item.material.unlit);
    f.Value(item.layer);
}

}  // namespace

// Returns whether the batches changed; on false the existing ones still stand.
bool StaticBatcher::Update(const RenderFrame& frame) {
    const StaticScene* statics = frame.statics.get();
    Fingerprint legacy;
    for (const DrawItem& item : frame.items)
        if (item.isStatic && item.mesh) AddItem(legacy, item);
    // A numbered static scene is compared by pointer and version alone, which spares hashing its
    // items every frame.
    if (statics && statics->version == 0)
        for (const DrawItem& item : statics->items)
            if (item.mesh) AddItem(legacy, item);
    if (valid_ && legacy.h == legacy_ && statics == statics_ &&
        (!statics || statics->version == staticsVersion_))
        return false;
    legacy_ = legacy.h;
    statics_ = statics;
    staticsVersion_ = statics ? statics->version : 0;
    valid_ = true;

    // The static items chunk by chunk, each chunk with its fingerprint.
    struct Group {
        Fingerprint f;
        // These point into the frame and its static scene, so they are good only during this call.
        std::vector<const DrawItem*> items;
    };
    std::map<std::pair<long, long>, Group> groups;
    auto take = [&](const DrawItem& item) {
        if (!item.isStatic || !item.mesh) return;
        const MeshInfo& info = Info(*item.mesh);
        if (!info.drawable) return;
        // An item goes whole into the chunk of its world-space centre, even where it reaches over
        // the border.
        Vector3 center = TransformBounds(info.bounds, item.world).center;
        Group& g = groups[{ChunkOf(center.x, chunkSize_), ChunkOf(center.z, chunkSize_)}];
        AddItem(g.f, item);
        g.items.push_back(&item);
    };
    for (const DrawItem& item : frame.items) take(item);
    if (statics)
        for (const DrawItem& item : statics->items) take(item);

    // Set aside because unchanged batches move back to new positions when chunks before them grow,
    // shrink or vanish.
    std::vector<StaticBatch> old = std::move(batches_);
    batches_.clear();
    std::map<std::pair<long, long>, Chunk> chunks;
    // A differing count catches chunks that vanished; if a new one took the place of a lost one,
    // the new key finds no match below.
    bool changed = groups.size() != chunks_.size();
    for (auto& [key, group] : groups) {
        Chunk chunk;
        chunk.fingerprint = group.f.h;
        // Start of this chunk's run in the batch list: a chunk starting at 2 with a count of 3
        // owns batches 2 to 4.
        chunk.first = batches_.size();
        auto before = chunks_.find(key);
        if (before != chunks_.end() && before->second.fingerprint == group.f.h) {
            // Unchanged: its batches move over as they are.
            for (std::size_t i = 0; i < before->second.count; ++i)
                batches_.push_back(std::move(old[before->second.first + i]));
            chunk.meshes = std::move(before->second.meshes);
        } else {
            changed = true;
            // Materials are compared by look, so equal looks share a batch.
            using Key = std::tuple<float, float, float, float, const Texture*, bool, int>;
            std::map<Key, std::size_t> index;
            for (const DrawItem* item : group.items) {
                const DrawMaterial& m = item->material;
                Key k{m.color.r, m.color.g, m.color.b, m.color.a, m.texture, m.unlit, item->layer};
                // The stored value is the index the new batch will get when appended. The map is
                // made afresh for each chunk, so equal looks in different chunks stay apart.
                auto [it, added] = index.try_emplace(k, batches_.size());
                if (added) {
                    StaticBatch batch;
                    batch.material = m;
                    batch.layer = item->layer;
                    batch.mesh.name = "static batch";
                    // A remade batch gets a new number, while one carried over keeps its own, so
                    // the two can be told apart.
                    batch.revision = nextRevision_++;
                    batches_.push_back(std::move(batch));
                }
                StaticBatch& batch = batches_[it->second];
                AppendTransformed(batch.mesh, *item->mesh, item->world);
                ++batch.itemCount;
                chunk.meshes.push_back(item->mesh);
            }
            for (std::size_t i = chunk.first; i < batches_.size(); ++i) {
                batches_[i].mesh.RecalculateBounds();
                batches_[i].mesh.version = static_cast<std::uint32_t>(batches_[i].revision);
            }
            // Forget searches this list by bisection, so it must stay sorted; duplicates from
            // repeated meshes are dropped.
            std::sort(chunk.meshes.begin(), chunk.meshes.end());
            chunk.meshes.erase(std::unique(chunk.meshes.begin(), chunk.meshes.end()),
                               chunk.meshes.end());
        }
        chunk.count = batches_.size() - chunk.first;
        chunks.emplace(key, std::move(chunk));
    }
    chunks_ = std::move(chunks);
    // Rebuilt from all the chunks, carried over or new, so that Forget can pass over meshes that
    // are in none.
    batched_.clear();
    for (const auto& [key, chunk] : chunks_)
        batched_.insert(chunk.meshes.begin(), chunk.meshes.end());
    if (changed) ++generation_;
    return changed;
}

}  // namespace korvel
