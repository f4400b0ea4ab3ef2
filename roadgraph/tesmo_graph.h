// TesmoGraph: the road network of a designer scene, one component per scene. It owns the
// nodes (TesmoNode), keeps one TesmoEdge and one road object (with TesmoRoad) per road, and
// refuses edits that would make roads too short, meet at too sharp an angle, cross, or put a
// moved node too close to another. After a change the designer asks FindCycles for the city
// blocks and UpdateCells keeps one cell (GraphCell, roadgraph/graph_cell.h) per block.
//
// What cell and road builders can rely on: FindCycles() returns the blocks as lists of
// nodes (read node->position, world metres); each runs counter-clockwise seen from above (x
// right, z up), starts at its left-most node, and may visit a node twice (a cul-de-sac runs
// out and back; a block touching another at one corner passes that corner twice). Every
// bounded face of the network is one cycle. Cells are made with the registered type
// "TesmoCell" (roadgraph/graph_cell.h) and roads' looks with "TesmoRoadMesh"
// (roadgraph/road_look.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/list.h"
#include "engine/math/layer_mask.h"
#include "engine/math/vector3.h"
#include "engine/resources/basic_assets.h"
#include "engine/resources/object_template.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "roadgraph/edit_rules.h"
#include "roadgraph/graph_cell.h"
#include "roadgraph/incremental_cycles.h"
#include "roadgraph/network_mirror.h"
#include "roadgraph/road_crossing.h"
#include "roadgraph/road_network.h"
#include "roadgraph/tesmo_edge.h"
#include "roadgraph/tesmo_node.h"
#include "roadgraph/tesmo_road.h"

namespace korvel {

using NodeCycle = List<Ref<TesmoNode>>;

// The graph's scene settings, copied whole when the graph is copied (a copy's network starts
// empty).
struct TesmoGraphSettings {
    std::string terrainTag = "Terrain";
    std::string cellTag = "Cell";
    std::string roadTag = "Road";
    std::string nodeTag = "Node";
    LayerMask roadMask, roadMask2, cellMask;  // set at start-up from the tags' layers
    bool drawCycles = false;
    bool drawEdges = false;
    bool drawFilaments = false;
    Ref<ObjectTemplate> nodePrefab;
    float nodeSpacing = 50;             // metres a moved node keeps from every other node
    float intersectionAngleLimit = 20;  // degrees, smallest angle between roads at a node
    Ref<SceneObject> cellsHolder, boundaryHolder, secondaryRdHolder, nodeHolder;
    // City generation settings of the scene files; the cells use their own parameters, so
    // nothing reads these yet.
    float radius = 11, zBuffer = 0.08f, edgeOffset = 4, smoothBorder = 6, dSample = 20;
    float fovRange = 2.5f, nSample = 20, devAngle = 45, dSnap = 5, slopeHeight = 1000;
    float lotDeviance = 0.5f;
    bool useStopSigns = true;
    // Templates of city generation; the empty ones are filled at start-up from the resource
    // folders "TesmoResources/DownTownPrefabs", ... and "TesmoResources/PathLight" / "StopSign".
    List<Ref<ObjectTemplate>> downtownPrefabs, industrialPrefabs, residentialPrefabs,
        clutterObjectsPrefabs;
    Ref<ObjectTemplate> pathLightPrefab, stopSignPrefab;
};

class TesmoGraph : public Component, public TesmoGraphSettings {
  public:
    TesmoGraph() = default;
    // A copy takes the settings only; its network starts empty.
    TesmoGraph(const TesmoGraph& other) : Component(other), TesmoGraphSettings(other) {}
    ~TesmoGraph() override;

    // ---- network ----
    Ref<Component> designer;
    List<TesmoEdge> graphEdges;        // every edge, in creation order
    List<Ref<SceneObject>> roads;      // every road object, in creation order
    List<Ref<TesmoNode>> masterGraph;  // every node, in creation order
    List<Ref<GraphCell>> cells;
    List<NodeCycle> cycles;         // the last FindCycles result
    List<NodeCycle> filaments;      // dead-end chains left over by the last FindCycles
    List<NodeCycle> runtimeCycles;  // the cycles the cells were last built from
    int nodeCount = 0;
    int nodeCount2 = 0;

    void OnCreate() override;
    void AfterUpdate() override;
    void InitilizeGraph();

    // A new node "V" + nodeCount at position with its scene object under NodeHolder. A
    // position that is not a finite number is refused with a warning (none is returned).
    Ref<TesmoNode> NewMasterNode(Vector3 position, float scale);
    // A node without scene object and outside masterGraph (CanMove's temporary node).
    std::unique_ptr<TesmoNode> NewNode(std::string newName, Vector3 position, int newCount);
    bool ConnectNodes(TesmoNode& nodeA, TesmoNode& nodeB, float roadWidth, int roadSegmentLength,
                      int flattenAmount);
    // A road of a recorded network (a design, an undo step) laid again: refused, as by
    // ConnectNodes, when it joins a node to itself or to one at the same place, is there
    // already or crosses a road; but not for the rules new edits keep (the nodes' distance for
    // the width, the angle to the roads beside it), which a network reached by moving its
    // nodes can break.
    bool ReconnectNodes(TesmoNode& nodeA, TesmoNode& nodeB, float roadWidth, int roadSegmentLength,
                        int flattenAmount);
    bool MovedNode(Ref<TesmoNode>& nodeData, Vector3 newPos);
    void DestroyMasterNode(TesmoNode& oldNode);
    void DestroyRoad(std::string_view oldRoad);
    void AddRoad(SceneObject& newRoad);
    void RemoveRoad(std::string_view oldRoad);
    void AddEdge(TesmoEdge newEdge);
    void RemoveEdge(const TesmoEdge& oldEdge);
    bool DuplicateEdge(const TesmoEdge& testEdge) const;
    bool EdgeIntersection(const TesmoEdge& newEdge) const;
    bool EdgeIntersection(const TesmoEdge& newEdge, const List<TesmoEdge>& tmpEdges) const;
    // Angle tests: true when the edit is to be refused.
    bool NodeAngleTest(const TesmoNode& testNode, const TesmoNode& newNode) const;
    bool NodeAngleTest(const TesmoNode& testNode, Vector3 newPos) const;
    bool AngleTest(const TesmoNode& testNode, const TesmoNode& oldNode, Vector3 newPos) const;
    // Placement tests: true when the edit is allowed.
    bool NodePlacement(const TesmoNode& moveNode, Vector3 hitPoint) const;
    bool CanMove(TesmoNode& moveData, Vector3 newPos);
    static bool SameVector3s(Vector3 v1, Vector3 v2);

    void ClearGraph();
    void ClearCells();
    void ChangeNodeScale(float newScale);
    void DisableNodeGraphics();
    void EnableNodeGraphics();
    void DisableCellGraphics();
    void EnableCellGraphics();
    void UpdateNodesCell(const TesmoNode& movedNode);

    // ---- blocks ----
    // The blocks, also kept in `cycles`. After an edit of a few nodes only the blocks round
    // them are walked again (IncrementalCycles), with the same result as a search of the
    // whole network; near dead ends the whole network is searched.
    const List<NodeCycle>& FindCycles();
    // Told by a node of this graph whose position or neighbour list changed (TesmoNode's
    // operations): FindCycles walks the blocks round it again.
    void NodeChanged(const TesmoNode& node) {
        if (blocks_) blocks_->mirror.MarkChanged(node);
    }
    // Whether the last FindCycles walked only the blocks round the edit; if not, why.
    bool LastSearchStayedLocal() const;
    std::string LastSearchFallback() const;
    // Afterwards there is one cell per cycle: a cell whose cycle is among newCycles (the same
    // nodes in the same cyclic order) stays as it is, the others are destroyed at once and the
    // missing ones made and updated. Given `cycles` itself right after a FindCycles that
    // stayed local, only the cells of the blocks that changed are looked at.
    void UpdateCells(const List<NodeCycle>& newCycles);
    // UpdateCells without the updates of the cells it makes: those are returned in order, for
    // UpdateNewCell (prepareCell, then UpdateCell) later, so that the work can be spread.
    List<Ref<GraphCell>> PlaceCells(const List<NodeCycle>& newCycles);
    void UpdateNewCell(GraphCell& cell);
    // Called on every cell UpdateCells makes, before its first UpdateCell (a city design
    // gives the cell its parameters here). Not a scene field.
    std::function<void(GraphCell&)> prepareCell;
    // UpdateCell on every cell that has the road's two end nodes next to each other.
    void UpdateRoadCell(const TesmoRoad& road);

    // The network as plain data (node i is masterGraph[i]) for the cycle extraction.
    RoadNetwork Network() const;
    // The first node named so, or null.
    TesmoNode* FindNode(std::string_view nodeName) const;
    // The first road object named so, or null.
    SceneObject* FindRoad(std::string_view roadName) const;

    static void Describe(Fields<TesmoGraph>& f);

  private:
    // The edge caches below follow graphEdges; they are rebuilt when it was changed from
    // outside the graph's operations.
    void SyncEdgeCaches() const;
    int EdgeIndex(std::string_view edgeName) const;
    void RefreshEdgeEnds(const TesmoNode& moved);
    std::vector<NeighbourRoads> MoveNeighbours(const TesmoNode& node) const;
    SceneObject& MakeNodeObject(const std::string& nodeName, Vector3 position);
    // The road object of a connection that passed its checks.
    void LayRoad(TesmoEdge edge, TesmoNode& nodeA, TesmoNode& nodeB, float roadWidth,
                 int roadSegmentLength, int flattenAmount);
    GraphCell& MakeCell(const NodeCycle& cycle, int number);

    // The blocks kept up to date edit by edit (graph_cells.cpp).
    struct BlockCache {
        NetworkMirror mirror;
        IncrementalCycles extraction;
        CycleChange change;               // of the last FindCycles, when it stayed local
        bool local = false;               // the last FindCycles stayed local
        bool cyclesMatch = false;         // `cycles` holds the extraction's list
        bool cellsFollowCycles = false;   // cells[i] was built for cycles[i]
        bool cellsOneEditBehind = false;  // ... for the list before the last, local, FindCycles
        std::string fallback;
    };
    // The matching of UpdateCells: destroys and makes cells, returns the ones made.
    std::vector<GraphCell*> MatchCells(const List<NodeCycle>& newCycles);
    std::vector<GraphCell*> MatchChangedCells(const CycleChange& change);

    std::unique_ptr<BlockCache> blocks_;
    std::vector<std::unique_ptr<TesmoNode>> ownedNodes_;
    // Ends of graphEdges[i] (pos1, pos2), for the crossing scans.
    mutable std::vector<RoadSegment> segments_;
    // Index in graphEdges of each edge name; rebuilt after removals.
    mutable std::unordered_map<std::string, int> edgeIndex_;
    mutable bool edgeIndexStale_ = false;
    // Debugging line colours: edges, filaments, cycles.
    std::unique_ptr<Material> lineMaterials_[3];
};

}  // namespace korvel
