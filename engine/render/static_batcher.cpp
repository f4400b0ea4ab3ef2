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
    void Bytes(const void* p, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <typename T>
    void Value(const T& v) {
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
    if (mesh.normals.size() != mesh.vertices.size()) {
        withNormals = mesh;
        withNormals.RecalculateNormals();
        source = &withNormals;
    }
    Matrix4 normalMatrix = world.Inverse().Transpose();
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
    bool mirrored = Dot(Cross(c0, c1), c2) < 0;
    for (std::size_t t = 0; t + 2 < source->triangles.size(); t += 3) {
        int a = source->triangles[t], b = source->triangles[t + 1], c = source->triangles[t + 2];
        if (mirrored) std::swap(b, c);
        out.triangles.push_back(base + a);
        out.triangles.push_back(base + b);
        out.triangles.push_back(base + c);
    }
}

long ChunkOf(float coordinate, float chunkSize) {
    if (!std::isfinite(coordinate) || !(chunkSize > 0)) return 0;
    return std::lround(std::clamp(std::floor(coordinate / chunkSize), -1e9f, 1e9f));
}

}  // namespace

bool StaticBatcher::Update(const std::vector<DrawItem>& items) {
    Fingerprint f;
    for (const DrawItem& item : items) {
        if (!item.isStatic || !item.mesh) continue;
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
    if (valid_ && f.h == signature_) return false;
    signature_ = f.h;
    valid_ = true;
    ++generation_;
    batches_.clear();

    // Key: look, layer, chunk. Materials are compared by look, so equal looks share a batch.
    using Key = std::tuple<float, float, float, float, const Texture*, bool, int, long, long>;
    std::map<Key, std::size_t> index;
    for (const DrawItem& item : items) {
        if (!item.isStatic || !item.mesh || item.mesh->triangles.empty()) continue;
        if (!item.mesh->IsValid()) continue;
        const DrawMaterial& m = item.material;
        Vector3 center = TransformBounds(VertexBounds(*item.mesh), item.world).center;
        long cx = ChunkOf(center.x, chunkSize_), cz = ChunkOf(center.z, chunkSize_);
        Key key{m.color.r, m.color.g, m.color.b, m.color.a, m.texture, m.unlit, item.layer, cx, cz};
        auto [it, added] = index.try_emplace(key, batches_.size());
        if (added) {
            StaticBatch batch;
            batch.material = m;
            batch.layer = item.layer;
            batch.mesh.name = "static batch";
            batches_.push_back(std::move(batch));
        }
        StaticBatch& batch = batches_[it->second];
        AppendTransformed(batch.mesh, *item.mesh, item.world);
        ++batch.itemCount;
    }
    for (StaticBatch& b : batches_) {
        b.mesh.RecalculateBounds();
        b.mesh.version = static_cast<std::uint32_t>(generation_);
    }
    return true;
}

}  // namespace korvel
