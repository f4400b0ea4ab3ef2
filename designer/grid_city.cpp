// The grid city: a timed sequence that lays one node per frame on the terrain at every grid
// position, then connects one grid position per frame to its right-hand and forward
// neighbours, and ends by building the blocks with lots following the road heights.
#include "designer/grid_city.h"

#include <algorithm>
#include <cmath>

#include "designer/tesmo_designer.h"
#include "engine/physics/collider.h"
#include "roadgraph/tesmo_graph.h"
#include "roadgraph/tesmo_utils.h"

namespace korvel {

int GridCount(float size, float spacing) {
    if (!(spacing > 0)) return 0;
    const double n = std::nearbyint((static_cast<double>(size) - spacing) / spacing);
    if (!(n > 0)) return 0;
    // A grid this large would not fit in memory anyway; keep the count a sane int.
    return static_cast<int>(std::min(n, 100000.0));
}

float GridProgress(int total, int remaining) {
    if (total == 0) return 0;
    const double p = 100.0 * (static_cast<double>(total) - remaining) / total;
    return static_cast<float>(std::nearbyint(std::clamp(p, 0.0, 100.0)));
}

int GridTotalUnits(int gridX, int gridY) {
    return 3 * gridX * gridY - gridX - gridY + 10;
}

Sequence TesmoDesigner::CreateGridCity() {
    showGridProgress = true;
    gridRunning_ = true;
    if (!terr || !graph || !(spacing > 0)) {
        Log::Warning("Grid City needs a terrain, a road graph and a positive spacing");
        showGridProgress = false;
        gridRunning_ = false;
        co_return;
    }
    const Vector3 size = terr->size;
    const Vector3 pos = terr->object().placement().position();
    gridX = GridCount(size.x, spacing);
    gridY = GridCount(size.z, spacing);
    const Vector3 start = pos + Vector3(spacing, 0, spacing);
    const List<Vector3> grid = TesmoUtils::PlotGrid(start, gridX, gridY, spacing);
    const int n = grid.Count();
    std::vector<Ref<TesmoNode>> nodes(static_cast<std::size_t>(n));
    const int total = GridTotalUnits(gridX, gridY);
    int remaining = total;
    for (int i = 0; i < n; ++i) {
        const Vector3 p = grid[i];
        hit = Physics::Raycast(p + Vector3(0, 1000, 0), Vector3::Down(),
                               std::numeric_limits<float>::infinity(), roadMask);
        if (!hit) continue;
        nodes[static_cast<std::size_t>(i)] = graph->NewMasterNode(hit->point, nodeScale);
        remaining -= 1;
        gridProgress = GridProgress(total, remaining);
        co_await NextFrame{};
    }
    // A pair whose grid point found no terrain (or whose node is gone) stays unconnected.
    auto connect = [&](int a, int b) {
        TesmoNode* na = nodes[static_cast<std::size_t>(a)].get();
        TesmoNode* nb = nodes[static_cast<std::size_t>(b)].get();
        if (na && nb && graph)
            graph->ConnectNodes(*na, *nb, roadWidth, roadSegmentLength, flattenAmount);
    };
    for (int i = 0; i + 1 < n; ++i) {
        if ((i + 1) % gridX != 0) {
            connect(i, i + 1);
            if (i < n - gridX) {
                connect(i, i + gridX);
                remaining -= 2;
            } else {
                remaining -= 1;
            }
        } else {
            connect(i, i + gridX);
            remaining -= 1;
        }
        gridProgress = GridProgress(total, remaining);
        co_await NextFrame{};
    }
    UpdateSideWalk();
    UpdateCellHeights();
    remaining -= 10;
    gridProgress = GridProgress(total, remaining);
    showGridProgress = false;
    gridRunning_ = false;
    CommitStep();  // the whole grid is one step
}

}  // namespace korvel
