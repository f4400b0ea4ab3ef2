/*
 * Builds a square grid of roads once, then waits for the city to finish and counts it.
 * BeforeFirstFrame adds nodes and roads to the graph and hands its cycles to UpdateCells.
 * EveryFrame then polls the cells until none is processing, publishes the totals in one go and
 * sets done, after which it returns at once.
 */
#include "app/sample/grid_city_demo.h"

#include <vector>

#include "engine/render/mark_static.h"
#include "engine/render/mesh_holder.h"
#include "roadgraph/city/tesmo_cell.h"
#include "roadgraph/tesmo_graph.h"

namespace korvel {

namespace {

// Adds the object's own meshes to those of its descendants, at three indices per triangle.
int TrianglesUnder(const SceneObject& o) {
    int count = 0;
    for (MeshHolder* m : o.GetComponents<MeshHolder>())
        count += static_cast<int>(m->mesh.triangles.size() / 3);
    for (const SceneObject* child : o.children()) count += TrianglesUnder(*child);
    return count;
}

}  // namespace

void GridCityDemo::BeforeFirstFrame() {
    TesmoGraph& g = *graph;
    const int n = nodesPerSide;
    std::vector<TesmoNode*> nodes;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            if (Ref<TesmoNode> node = g.NewMasterNode({c * spacing, 0, r * spacing}, 1))
                nodes.push_back(node.get());
    // The lookup below relies on a full grid stored row by row: with n = 4, node (1, 2) is entry
    // 6. With a node missing, later entries would shift and roads would join the wrong nodes.
    if (static_cast<int>(nodes.size()) != n * n) return;  // the graph said why
    auto at = [&](int r, int c) -> TesmoNode& {
        return *nodes[static_cast<std::size_t>(r * n + c)];
    };
    // Each node links only to the next column and the next row, so no pair is connected twice. A 4
    // x 4 grid gives at most 24 roads, 12 each way.
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            if (c + 1 < n && g.ConnectNodes(at(r, c), at(r, c + 1), roadWidth, 6, 12)) ++roads;
            if (r + 1 < n && g.ConnectNodes(at(r, c), at(r + 1, c), roadWidth, 6, 12)) ++roads;
        }
    g.UpdateCells(g.FindCycles());
}

void GridCityDemo::EveryFrame() {
    if (done || !graph) return;
    // Totals go into locals first, so an early return leaves the fields untouched and the next
    // frame counts from zero again.
    int found = 0, lotCount = 0, built = 0, triangles = 0;
    for (const Ref<GraphCell>& c : graph->cells) {
        auto* cell = dynamic_cast<TesmoCell*>(c.get());
        if (!cell) continue;
        if (cell->processing()) return;  // count once every cell has finished
        ++found;
        lotCount += cell->lots.Count();
        for (const Ref<SceneObject>& b : cell->buildings) {
            if (!b) continue;
            ++built;
            triangles += TrianglesUnder(*b);
        }
    }
    cells = found;
    lots = lotCount;
    buildings = built;
    buildingTriangles = triangles;
    done = true;
    // The finished city never moves: batched per ground tile, out of the per-step physics sync.
    if (markStatic) MarkStatic(graph->object());
}

void GridCityDemo::Describe(Fields<GridCityDemo>& f) {
    f.Field("graph", &GridCityDemo::graph)
        .Field("nodesPerSide", &GridCityDemo::nodesPerSide)
        .Range(0, 16);
    f.Field("spacing", &GridCityDemo::spacing)
        .Range(1, 5000)
        .Field("roadWidth", &GridCityDemo::roadWidth)
        .Range(1, 200);
    f.Field("roads", &GridCityDemo::roads)
        .Field("cells", &GridCityDemo::cells)
        .Field("lots", &GridCityDemo::lots);
    f.Field("buildings", &GridCityDemo::buildings)
        .Field("buildingTriangles", &GridCityDemo::buildingTriangles);
    f.Field("done", &GridCityDemo::done).Field("markStatic", &GridCityDemo::markStatic);
}

void RegisterGridCityDemo() {
    ComponentTypes::Register<GridCityDemo>("GridCityDemo");
}

}  // namespace korvel
