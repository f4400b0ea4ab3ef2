// TesmoCell: one city block of the road graph (the registered "TesmoCell" the graph gives its
// cell objects). It tints the block's inset surface, which carries the collider that cell
// picking hits, and fills the block with lots and a building on each. UpdateCell plans the
// whole cell at once (cell_plan.h) and then raises buildingsPerFrame buildings a frame, so a
// large city does not stall one frame; a second UpdateCell while that runs is refused.
#pragma once

#include <memory>
#include <vector>

#include "designer/geometry/city_records.h"
#include "engine/core/list.h"
#include "engine/math/color.h"
#include "engine/scene/fields.h"
#include "roadgraph/city/cell_plan.h"
#include "roadgraph/graph_cell.h"

namespace korvel {

class MeshHolder;
class MeshRenderer;
class MeshCollider;
class ObjectTemplate;

// The refusal of an UpdateCell while the last one still runs, logged at error level.
inline constexpr const char* kCellStillProcessing =
    "This Shouldn't Be Happening Stop what you are doing! This cell is STILL processing from the "
    "last Update! I am only a machine!";

class TesmoCell : public GraphCell {
  public:
    TesmoCell() = default;
    // A copy takes the parameters only; its content is made by its own UpdateCell.
    TesmoCell(const TesmoCell& other);

    // ---- parameters (the designer reads and writes them) ----
    // The block's settings as one record; lotDeviance and edgeOffset are the graph's and are
    // filled from it by Parameters().
    CellParameters parameters;
    // Lots and buildings stand at the height of the block's roads; otherwise on the terrain
    // found by a ray down (the roads' height where there is none).
    bool lotsUseRoadHeight = false;
    int buildingsPerFrame = 4;

    // ---- content ----
    List<TesmoLot> lots;
    List<Ref<SceneObject>> buildings;  // one child object per building, in lot order

    void UpdateCell() override;
    // Whether the last UpdateCell is still raising buildings.
    bool processing() const { return !running_.expired(); }
    // A display colour, new on every call.
    Color RandomColor() const;
    void EnableGraphic() override;
    void DisableGraphic() override;
    // Why the last UpdateCell made nothing (kNone when it made the cell).
    BlockRefusal lastRefusal() const { return lastRefusal_; }

    void OnCreate() override;
    // A disabled cell stops raising buildings; the next UpdateCell starts afresh.
    void OnDisabled() override;
    static void Describe(Fields<TesmoCell>& f);

    // The parameters with the graph's lot settings, as the planning takes them.
    CellParameters Parameters() const;

  private:
    std::vector<Vector3> CyclePositions() const;
    HeightAt GroundHeight(std::vector<Vector3> cycle) const;
    void EnsureParts();
    void ClearBuildings();
    void RaiseBuilding(const PlannedBuilding& building, int number);
    // A template of the graph's list for this cell's district, or null when the list is empty.
    const ObjectTemplate* DistrictTemplate(int number) const;
    Sequence Generate(std::shared_ptr<int> running, CellPlan plan);

    MeshHolder* surface_ = nullptr;
    MeshRenderer* renderer_ = nullptr;
    MeshCollider* collider_ = nullptr;
    std::weak_ptr<int> running_;
    BlockRefusal lastRefusal_ = BlockRefusal::kNone;
};

}  // namespace korvel
