// Generating a whole grid city: 10 x 10 square blocks, each inset from its roads, cut into
// lots and given one building per lot with all its meshes (extruded walls and roofs, facade
// panels merged per material, the block's surface). Building types go round Downtown,
// Industrial, Residential block by block. Reported in milliseconds per city, with the
// amount of content made as counters.
#include <benchmark/benchmark.h>

#include <vector>

#include "roadgraph/city/cell_plan.h"

namespace {

using namespace korvel;

constexpr int kBlocks = 10;          // per side
constexpr float kSpacing = 120.0f;   // metres between neighbouring nodes
constexpr float kRoadWidth = 24.0f;  // the designer's default connection width

struct CityTotals {
    long lots = 0, buildings = 0, triangles = 0;
};

CityTotals GenerateCity() {
    CityTotals totals;
    for (int row = 0; row < kBlocks; ++row)
        for (int column = 0; column < kBlocks; ++column) {
            const float x = column * kSpacing, z = row * kSpacing;
            const std::vector<Vector3> cycle = {{x, 0, z},
                                                {x + kSpacing, 0, z},
                                                {x + kSpacing, 0, z + kSpacing},
                                                {x, 0, z + kSpacing}};
            CellParameters p;
            p.buildingType = (row + column) % 3;
            p.roadWidth = kRoadWidth;
            p.seedValue = row * kBlocks + column;
            const HeightAt height = [&cycle](Vector2z q) { return RoadHeightAt(cycle, q); };
            CellPlan plan = PlanCell(cycle, p, height);
            const Mesh surface = CellSurface(plan.pieces, height, 0.05f);
            totals.triangles += static_cast<long>(surface.triangles.size() / 3);
            for (const PlannedBuilding& b : plan.buildings) {
                const BuildingMeshes m = BuildBuilding(b, p.buildingType);
                MarkBuilt(plan.lots[b.lot], b, m);
                totals.triangles +=
                    static_cast<long>((m.walls.triangles.size() + m.roof.triangles.size()) / 3);
                if (m.facade)
                    totals.triangles += static_cast<long>((m.facade->walls.triangles.size() +
                                                           m.facade->windows.triangles.size() +
                                                           m.facade->windowBoards.triangles.size() +
                                                           m.facade->doors.triangles.size()) /
                                                          3);
            }
            totals.lots += plan.lots.Count();
            totals.buildings += static_cast<long>(plan.buildings.size());
        }
    return totals;
}

void BM_GridCity10x10(benchmark::State& state) {
    CityTotals totals;
    for (auto _ : state) {
        totals = GenerateCity();
        benchmark::DoNotOptimize(totals);
    }
    state.counters["cells"] = kBlocks * kBlocks;
    state.counters["lots"] = static_cast<double>(totals.lots);
    state.counters["buildings"] = static_cast<double>(totals.buildings);
    state.counters["triangles"] = static_cast<double>(totals.triangles);
}
BENCHMARK(BM_GridCity10x10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
