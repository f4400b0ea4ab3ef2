// TerrainRenderer: draws the height map of the TerrainCollider on its object as a lit mesh
// (one vertex per sample, the first sample at the object's position, columns along x, rows
// along z). The mesh is rebuilt, and so uploaded again, in the first frame after the heights,
// the resolution or the size change (block writes through SetHeights included).
#pragma once

#include <vector>

#include "engine/mesh/mesh.h"
#include "engine/render/render_component.h"
#include "engine/resources/basic_assets.h"
#include "engine/scene/fields.h"

namespace korvel {

class TerrainCollider;

class TerrainRenderer : public RenderComponent {
  public:
    TerrainRenderer() = default;
    TerrainRenderer(const TerrainRenderer& other);
    ~TerrainRenderer() override;

    Ref<Material> material;  // null: plain white

    // The mesh for the terrain's present heights (empty without a terrain collider or with
    // fewer than 2 x 2 samples).
    const Mesh& UpdatedMesh();
    // Times the mesh was rebuilt.
    int rebuilds() const { return rebuilds_; }

    static void Describe(Fields<TerrainRenderer>& f);

  private:
    Mesh mesh_;
    int resolution_ = 0;
    Vector3 size_;
    std::vector<float> heights_;  // what mesh_ was built from
    int rebuilds_ = 0;
};

// Samples beyond this per side are not drawn (the terrain collider's own limit is lower).
inline constexpr int kMaxDrawnTerrainResolution = 4097;

}  // namespace korvel
