/*
 * Turns the heights of the terrain collider on the same object into a grid mesh. A call samples
 * all the heights and compares them, with size and resolution, to the values the current mesh was
 * built from; only a difference leads to a rebuild. A rebuilt mesh carries a higher version than
 * the one it replaces.
 */
#include "engine/render/terrain_renderer.h"

#include "engine/physics/collider.h"
#include "engine/render/retired_resources.h"
#include "engine/scene/scene_object.h"

namespace korvel {

// The copy starts without mesh or heights, so it builds its own at its first UpdatedMesh with a
// drawable terrain.
TerrainRenderer::TerrainRenderer(const TerrainRenderer& other)
    : RenderComponent(other), material(other.material) {}

TerrainRenderer::~TerrainRenderer() {
    RetireMesh(&mesh_);
}

const Mesh& TerrainRenderer::UpdatedMesh() {
    const TerrainCollider* terrain =
        objectOrNull() ? object().GetComponent<TerrainCollider>() : nullptr;
    const int res = terrain ? terrain->resolution : 0;
    if (res < 2 || res > kMaxDrawnTerrainResolution) {
        if (!mesh_.vertices.empty()) mesh_.Clear();
        // No drawable resolution equals 0, so a terrain that comes back is rebuilt even with its
        // old heights.
        resolution_ = 0;
        heights_.clear();
        return mesh_;
    }
    const std::size_t n = static_cast<std::size_t>(res) * static_cast<std::size_t>(res);
    std::vector<float> now(n);
    for (int r = 0; r < res; ++r)
        for (int c = 0; c < res; ++c)
            now[static_cast<std::size_t>(r) * static_cast<std::size_t>(res) +
                static_cast<std::size_t>(c)] = terrain->HeightAt(c, r);
    if (res == resolution_ && terrain->size == size_ && now == heights_) return mesh_;

    resolution_ = res;
    size_ = terrain->size;
    heights_ = std::move(now);
    // A new Mesh brings its own version; carrying the old count over keeps it rising across the
    // move.
    const std::uint32_t version = mesh_.version;
    Mesh m;
    m.name = "terrain";
    const float step = 1.0f / static_cast<float>(res - 1);
    m.vertices.reserve(n);
    m.uv.reserve(n);
    for (int r = 0; r < res; ++r)
        for (int c = 0; c < res; ++c) {
            float u = static_cast<float>(c) * step, v = static_cast<float>(r) * step;
            float h = heights_[static_cast<std::size_t>(r) * static_cast<std::size_t>(res) +
                               static_cast<std::size_t>(c)];
            m.vertices.push_back({u * size_.x, h * size_.y, v * size_.z});
            m.uv.push_back({u, v});
        }
    // Columns grow to the right and rows upwards as seen from above: clockwise from the top.
    for (int r = 0; r + 1 < res; ++r)
        for (int c = 0; c + 1 < res; ++c) {
            // With res 3 the first cell has the corners 0, 1, 3 and 4 and gives the triangles 0 3
            // 4 and 0 4 1.
            int bl = r * res + c, br = bl + 1, tl = bl + res, tr = tl + 1;
            m.triangles.insert(m.triangles.end(), {bl, tl, tr, bl, tr, br});
        }
    m.RecalculateNormals();
    m.RecalculateBounds();
    m.version = version + 1;
    mesh_ = std::move(m);
    ++rebuilds_;
    return mesh_;
}

void TerrainRenderer::Describe(Fields<TerrainRenderer>& f) {
    f.Field("material", &TerrainRenderer::material);
    f.Field<int>("sortingOrder", &TerrainRenderer::sortingOrder);
}

}  // namespace korvel
