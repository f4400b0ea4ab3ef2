// The city demo scene's builder: lays a grid of road nodes and roads through the road graph's
// own editing operations, asks it for the city blocks, and lets every block raise its lots and
// buildings. What came out is counted in fields, so a dump shows it.
#pragma once

#include "engine/component_api.h"

namespace korvel {

class TesmoGraph;

class GridCityDemo : public Component {
  public:
    Ref<TesmoGraph> graph;
    int nodesPerSide = 4;  // a grid of (n - 1) x (n - 1) blocks
    float spacing = 120;   // metres between neighbouring nodes
    float roadWidth = 24;
    bool markStatic = true;  // mark the finished city static (see engine/render/mark_static.h)
    // Results, filled in as the cells finish.
    int roads = 0;
    int cells = 0;
    int lots = 0;
    int buildings = 0;
    int buildingTriangles = 0;
    bool done = false;
    void BeforeFirstFrame() override;
    void EveryFrame() override;
    static void Describe(Fields<GridCityDemo>& f);
};

void RegisterGridCityDemo();

}  // namespace korvel
