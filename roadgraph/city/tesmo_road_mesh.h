// TesmoRoadMesh: the look of a road (the registered "TesmoRoadMesh" a TesmoRoad adds to its
// object): the ribbon along the road's centre line on the road object itself, with a mesh
// collider that road picking hits. Where other roads meet it at a node the ribbon stops
// short; the node's RoadJunction (road_junction.h) decides how far and joins the ends.
#pragma once

#include "engine/math/color.h"
#include "engine/scene/fields.h"
#include "roadgraph/road_look.h"

namespace korvel {

class RoadJunction;
class MeshRenderer;

// Shows a road surface: the material resource when there is one (tinted with `highlight`
// while selected), else the plain colour.
void ShowRoadSurface(MeshRenderer& renderer, const char* resource, bool selected, Color plain,
                     Color highlight);

class TesmoRoadMesh : public RoadLook {
  public:
    Color roadColor{0.22f, 0.22f, 0.24f, 1};
    Color selectedColor{0.95f, 0.75f, 0.2f, 1};
    Ref<RoadJunction> startJunction, endJunction;

    void Rebuild(TesmoRoad& road) override;
    void RebuildEnds(TesmoRoad& road) override;
    void SetSelected(TesmoRoad& road, bool selected) override;
    // The ribbon alone, with the trims its junctions last decided.
    void RebuildRibbon(TesmoRoad& road);
    void OnDestroy() override;

    static void Describe(Fields<TesmoRoadMesh>& f);
};

}  // namespace korvel
