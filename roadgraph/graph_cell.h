// GraphCell: what the road graph knows of a city block (a cell): the cycle of nodes round it,
// and three operations it calls. The graph makes one cell object per cycle under its
// "CellsHolder" and destroys the object with ClearCells; the block's content (inset surface,
// lots, buildings, collider, tint) is built by the component type registered under the name
// "TesmoCell", which derives from GraphCell. When no such type is registered (tests of the
// graph alone) the graph uses a plain GraphCell, which keeps its cycle and builds nothing.
#pragma once

#include "engine/core/list.h"
#include "engine/scene/component.h"
#include "roadgraph/tesmo_node.h"

namespace korvel {

class TesmoGraph;

class GraphCell : public Component {
  public:
    // The component type the graph gives new cell objects, when registered.
    static constexpr const char* kCellType = "TesmoCell";

    // The block's boundary as FindCycles returned it: counter-clockwise seen from above
    // (x right, z up), dead-end branches run out and back, a node may appear twice where the
    // boundary touches itself. Set by the graph before the first UpdateCell.
    List<Ref<TesmoNode>> cycleNodes;
    TesmoGraph* graph = nullptr;

    // Regenerates the cell from its cycle's current node positions and its own parameters.
    virtual void UpdateCell() {}
    // Shows / hides the cell's surface and content.
    virtual void EnableGraphic() {}
    virtual void DisableGraphic() {}
};

}  // namespace korvel
