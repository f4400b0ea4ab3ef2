// The grid city: a timed sequence that lays one node per frame on the terrain at every grid
// position, then connects one grid position per frame to its right-hand and forward
// neighbours, and ends by building the blocks with lots following the road heights, a few
// blocks a frame.
#include "designer/grid_city.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_set>

#include "designer/tesmo_designer.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "roadgraph/city/city_work_budget.h"
#include "roadgraph/city/tesmo_cell.h"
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

namespace {

// Whether the grid city's finish has used its share of this frame.
bool FinishFrameSpent(std::chrono::steady_clock::time_point frameStart, int cellsThisFrame,
                      double budgetMs) {
    constexpr int kScriptedCellsPerFrame = 2;
    if (cellsThisFrame == 0) return false;
    if (Time::scriptedFrames()) return cellsThisFrame >= kScriptedCellsPerFrame;
    const auto spent = std::chrono::steady_clock::now() - frameStart;
    return std::chrono::duration<double, std::milli>(spent).count() >= budgetMs;
}

// Opens the city work budget (city_work_budget.h) for the cells' building raising while it
// lives, unless another owner (a city loading from its design) has it open.
struct BuildingPace {
    explicit BuildingPace(double milliseconds)
        : owns(!CityWorkBudget::Active()), milliseconds(milliseconds) {
        Open();
    }
    ~BuildingPace() {
        if (owns) CityWorkBudget::End();
    }
    BuildingPace(const BuildingPace&) = delete;
    BuildingPace& operator=(const BuildingPace&) = delete;
    void Open() const {
        if (owns) CityWorkBudget::Begin(milliseconds);
    }
    bool owns;
    double milliseconds;
};

bool AnyCellProcessing(const TesmoGraph& graph) {
    for (const Ref<GraphCell>& c : graph.cells)
        if (const auto* cell = dynamic_cast<const TesmoCell*>(c.get()); cell && cell->processing())
            return true;
    return false;
}

}  // namespace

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
    if (gridFinishBudgetMs > 0 && graph) {
        // UpdateSideWalk, then UpdateCellHeights, with the same result, spread over frames:
        // the cells are found and placed at once; then, in the list's order and as many a
        // frame as fit in the budget, each new cell is built and every cell is built again
        // with its lots on the road heights. All at once this is one frame of some 200 ms
        // for a 19 x 19 grid.
        // The buildings the cells then raise share the budget: it is opened at every step
        // from here until the last building stands, so that no frame raises hundreds.
        BuildingPace pace(gridFinishBudgetMs);
        GridFinish finish = PlaceGridCells();
        auto frameStart = std::chrono::steady_clock::now();
        int thisFrame = 0;
        for (const Ref<GraphCell>& c : finish.cells) {
            if (FinishFrameSpent(frameStart, thisFrame, gridFinishBudgetMs)) {
                co_await NextFrame{};
                pace.Open();
                frameStart = std::chrono::steady_clock::now();
                thisFrame = 0;
            }
            // A cell an edit took away meanwhile is passed over.
            if (GraphCell* cell = c.get(); cell && graph) {
                BuildGridCell(finish, *cell);
                ++thisFrame;
            }
        }
    } else {
        UpdateSideWalk();
        UpdateCellHeights();
    }
    remaining -= 10;
    gridProgress = GridProgress(total, remaining);
    showGridProgress = false;
    if (gridFinishBudgetMs > 0) {
        BuildingPace pace(gridFinishBudgetMs);
        while (pace.owns && graph && AnyCellProcessing(*graph)) {
            co_await NextFrame{};
            pace.Open();
        }
    }
    gridRunning_ = false;
    CommitStep();  // the whole grid is one step
}

TesmoDesigner::GridFinish TesmoDesigner::PlaceGridCells() {
    GridFinish finish;
    const List<NodeCycle>& cycles = graph->FindCycles();
    if (!cycles.empty()) {
        for (const Ref<GraphCell>& c : graph->PlaceCells(cycles)) finish.unbuilt.insert(c.get());
    } else if (!graph->cells.empty()) {
        graph->ClearCells();
    }
    finish.cells = graph->cells;
    return finish;
}

void TesmoDesigner::BuildGridCell(GridFinish& finish, GraphCell& cell) {
    if (finish.unbuilt.erase(&cell)) graph->UpdateNewCell(cell);
    if (auto* tesmo = dynamic_cast<TesmoCell*>(&cell)) UpdateCellHeight(*tesmo);
}

}  // namespace korvel
