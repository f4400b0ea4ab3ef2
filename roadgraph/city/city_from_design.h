// CityFromDesign: raises the city of a design file (city_design.h) in the scene, through the
// road graph's own operations — NewMasterNode for every node, ConnectNodes for every road
// (ReplotRoad where the road has control points), FindCycles and UpdateCells for the blocks,
// each new cell given its parameters before its first UpdateCell — on a terrain made from the
// design, then dresses the roads (road_dressing.h). The work is spread over frames: each frame
// of the raising is kept near frameBudget milliseconds in all (the cells' building raising and
// what the new objects cost the rest of the frame included), so no frame of it is long.
//
// The file is read and checked whole before anything is made: a cut-off or tampered file is
// refused with one error line naming the file, the JSON path and the reason, and the scene is
// left as it was. A road the graph refuses (too sharp an angle, a crossing) refuses the design
// the same way and takes back what was raised of it.
//
// When the city stands: every renderer of it is marked static, the traffic circuits derived
// from its roads stand under "Circuits" (one WaypointCircuit each, with its waypoints as
// children), and `digest` holds a hash of every mesh of the city.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/component_api.h"
#include "roadgraph/city/city_circuits.h"
#include "roadgraph/city/city_design.h"
#include "roadgraph/city/city_digest.h"
#include "roadgraph/tesmo_graph.h"

namespace korvel {

// The graph's network as the traffic circuits see it: node positions in creation order, the
// roads' widths, and the blocks of its cells.
CircuitNetwork GraphCircuitNetwork(const TesmoGraph& graph);

class CityFromDesign : public Component {
  public:
    std::string designFile;  // a path; relative ones are looked for beside the resource folders
    Ref<TesmoGraph> graph;
    Vector3 offset;         // the whole city is moved by this (a scene puts its start on a road)
    float frameBudget = 4;  // milliseconds a frame of the raising aims at
    bool markStatic = true;
    bool makeCircuits = true;
    bool bothWays = false;  // block circuits in both directions (city_circuits.h)
    // A city to drive in: pavement-coloured blocks, dressed roads (lights, parks, stop signs)
    // and hidden node markers. Off, the network is raised as the designer shows it.
    bool forDriving = true;
    float nodeScale = 1;         // size of the node markers
    float pathLightSpacing = 0;  // metres; 0: the design's

    // ---- results ----
    bool done = false;
    bool refused = false;
    std::string error;
    int nodes = 0, roads = 0, cells = 0, lots = 0, buildings = 0, circuits = 0;
    int framesTaken = 0;
    std::string digest;

    void BeforeFirstFrame() override;
    void EveryFrame() override;
    void OnDestroy() override;

    // The design being raised (none before it was read or once refused).
    const CityDesign* design() const { return design_ ? &*design_ : nullptr; }
    SceneObject* terrain() const { return terrain_.get(); }
    SceneObject* circuitHolder() const { return circuits_.get(); }

    static void Describe(Fields<CityFromDesign>& f);

  private:
    enum class Stage {
        kRead,
        kTerrain,
        kNodes,
        kRoads,
        kCells,
        kBuildings,
        kDressing,
        kParks,
        kStopSigns,
        kCircuits,
        kStatic,
        kDigest,
        kDone
    };
    bool Step();  // one piece of work; false when the stage has to wait for the next frame
    void Refuse(std::string reason);
    void Count();
    std::vector<TrafficCircuit> PlanCircuits() const;
    void MakeCircuit(const TrafficCircuit& circuit);
    bool CellsBusy() const;

    Stage stage_ = Stage::kRead;
    std::optional<CityDesign> design_;
    std::vector<Ref<TesmoNode>> made_;  // graph node of each design node
    std::size_t next_ = 0;
    List<NodeCycle> cycles_;
    std::vector<Ref<SceneObject>> order_;  // the city's objects, for marking and the digest
    CityDigester digester_;
    std::vector<TrafficCircuit> plannedCircuits_;
    int tours_ = 0;
    Ref<SceneObject> terrain_, circuits_;
    // What the rest of a frame costs for each millisecond of raising (the physics picking up
    // new colliders, drawing what was made), learnt as the raising goes: each frame's share
    // is frameBudget / (1 + overhead_), so the whole frame stays near frameBudget.
    double overhead_ = 1;
    double lastShare_ = 0;
    std::chrono::steady_clock::time_point lastStart_;
};

}  // namespace korvel
