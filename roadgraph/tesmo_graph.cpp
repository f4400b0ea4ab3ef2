// TesmoGraph: start-up, node creation, connection, destruction and clearing, and the edge
// bookkeeping behind them. Moves are in graph_moves.cpp, blocks and cells in graph_cells.cpp.
#include "roadgraph/tesmo_graph.h"

#include <climits>
#include <cmath>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/render/primitive_objects.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"

namespace korvel {

namespace {

// Tag and layer named `tag`; a layer the scene does not define is left as it is.
void TagAndLayer(SceneObject& o, const std::string& tag) {
    o.SetTag(tag);
    const int layer = Layers::NameToLayer(tag);
    if (layer >= 0) o.SetLayer(layer);
}

// Absent references are skipped, so the result can be shorter than adjacentNodes and its indices
// need not match that list.
std::vector<Vector3> NeighbourPositions(const TesmoNode& n) {
    std::vector<Vector3> out;
    for (const Ref<TesmoNode>& k : n.adjacentNodes)
        if (k) out.push_back(k->position);
    return out;
}

}  // namespace

TesmoGraph::~TesmoGraph() = default;

void TesmoGraph::OnCreate() {
    InitilizeGraph();
}

// Can be called again on a graph that is already set up: the masks are worked out afresh, while
// holders and templates that are already there are kept.
void TesmoGraph::InitilizeGraph() {
    roadMask = LayerMask::Of(Layers::NameToLayer(terrainTag));
    roadMask2 = LayerMask::Of(Layers::NameToLayer(roadTag));
    cellMask = LayerMask::Of(Layers::NameToLayer(cellTag));
    // boundaryHolder stands for the whole group: when it is set, none of the four holders is
    // created and nodePrefab is not loaded.
    if (!boundaryHolder) {
        Scene& scene = object().scene();
        auto holder = [&](const char* name) {
            // Each holder is a child of the graph's object and starts at the graph's position.
            SceneObject& h = scene.CreateObject(name, &object());
            h.placement().SetPosition(placement().position());
            return Ref<SceneObject>(h);
        };
        cellsHolder = holder("CellsHolder");
        boundaryHolder = holder("RoadHolder");
        secondaryRdHolder = holder("SecondaryRoads");
        nodeHolder = holder("NodeHolder");
        nodePrefab = Resources::Load<ObjectTemplate>("TesmoResources/NodePrefab");
    }
    // City generation's templates.
    auto fill = [](List<Ref<ObjectTemplate>>& list, const char* folder) {
        // A list that already has entries is left alone, so a second call does not append the same
        // templates again.
        if (!list.empty()) return;
        for (ObjectTemplate* t : Resources::LoadAll<ObjectTemplate>(folder)) list.push_back(t);
    };
    fill(downtownPrefabs, "TesmoResources/DownTownPrefabs");
    fill(industrialPrefabs, "TesmoResources/IndustrialPrefabs");
    fill(residentialPrefabs, "TesmoResources/ResidentialPrefabs");
    fill(clutterObjectsPrefabs, "TesmoResources/ClutterPrefabs");
    if (!pathLightPrefab)
        pathLightPrefab = Resources::Load<ObjectTemplate>("TesmoResources/PathLight");
    if (!stopSignPrefab)
        stopSignPrefab = Resources::Load<ObjectTemplate>("TesmoResources/StopSign");
}

// ---- nodes ----

SceneObject& TesmoGraph::MakeNodeObject(const std::string& nodeName, Vector3 position) {
    Scene& scene = object().scene();
    SceneObject* made = nullptr;
    if (nodePrefab && nodePrefab->root()) {
        made = &scene.Copy(*nodePrefab->root(), nullptr, position, Quaternion::Identity());
    } else {
        // Without a template the node still gets what the graph and the designer look for:
        // a "Graphic" child with a sphere to see and a collider for pick rays.
        made = &scene.CreateObject(nodeName);
        made->placement().SetPosition(position);
        CreatePrimitive(scene, PrimitiveType::Sphere, "Graphic", made)
            .AddComponent<SphereCollider>();
    }
    // Applies to both branches, since a copied template does not arrive with the node's name.
    // NewMasterNode reads the name back from the object for the node itself.
    made->SetName(nodeName);
    return *made;
}

// Creates the scene object and the graph node together under one number: with nodeCount at 5 the
// node is "V5" with number 5, and the next one gets 6. ownedNodes_ owns the node, while
// masterGraph and the returned value only refer to it. Callers must expect an absent reference
// when the position is not finite or the numbers have run out.
Ref<TesmoNode> TesmoGraph::NewMasterNode(Vector3 position, float scale) {
    if (!IsFinite(position)) {
        Log::Warning("Cannot place a node at a position that is not a number");
        return nullptr;
    }
    // The count is raised after the node is made, and raising INT_MAX would overflow a signed int,
    // so the last usable number is INT_MAX - 1.
    if (nodeCount == INT_MAX) {
        Log::Warning("Cannot place a node: node number " + std::to_string(nodeCount) +
                     " is out of range");
        return nullptr;
    }
    SceneObject& obj = MakeNodeObject("V" + std::to_string(nodeCount), position);
    auto owned = std::make_unique<TesmoNode>();
    // Taken before the pointer moves into ownedNodes_; it stays valid because only the pointer
    // moves, not the node on the heap.
    TesmoNode& node = *owned;
    ownedNodes_.push_back(std::move(owned));
    node.Init(obj.name(), position, this, nodeCount, &obj);
    masterGraph.push_back(node);
    if (nodeHolder) obj.SetParent(nodeHolder.get());
    node.UpdateGraphicScale(scale);
    // The tag and layer go on the "Graphic" child, not on the node's own object.
    if (SceneObject* graphic = obj.FindChild("Graphic")) TagAndLayer(*graphic, nodeTag);
    // Raised last, because the name and the number passed to Init must both come from the same
    // value.
    nodeCount += 1;
    return node;
}

// Makes a node outside the graph: it has no scene object, is not entered in masterGraph or
// ownedNodes_, and leaves nodeCount alone. The caller owns it.
std::unique_ptr<TesmoNode> TesmoGraph::NewNode(std::string newName, Vector3 position,
                                               int newCount) {
    auto node = std::make_unique<TesmoNode>();
    node->Init(std::move(newName), position, this, newCount, nullptr);
    return node;
}

TesmoNode* TesmoGraph::FindNode(std::string_view nodeName) const {
    // Walks the list in order, so the first node with the name is returned if several share it.
    for (const Ref<TesmoNode>& n : masterGraph)
        if (n && n->name == nodeName) return n.get();
    return nullptr;
}

SceneObject* TesmoGraph::FindRoad(std::string_view roadName) const {
    for (const Ref<SceneObject>& r : roads)
        if (r && r->name() == roadName) return r.get();
    return nullptr;
}

// ---- edges ----

void TesmoGraph::SyncEdgeCaches() const {
    // segments_ runs parallel to graphEdges, entry for entry. A differing length is the only sign
    // here that the edges were changed elsewhere, so code that alters an edge's ends without
    // changing the count must write segments_ itself, as RefreshEdgeEnds does.
    if (segments_.size() != graphEdges.size()) {
        segments_.clear();
        for (const TesmoEdge& e : graphEdges) segments_.push_back({e.pos1, e.pos2});
        edgeIndexStale_ = true;
    }
    if (edgeIndexStale_) {
        edgeIndex_.clear();
        // Filled from the back so that the first of several equal names wins: for edges 2 and 5
        // with one name, 5 is stored first and then overwritten by 2.
        for (int i = graphEdges.Count() - 1; i >= 0; --i) edgeIndex_[graphEdges[i].name] = i;
        edgeIndexStale_ = false;
    }
}

// Brings the caches up to date first, so the index fits both graphEdges and segments_. It holds
// only until an edge is erased; -1 means there is no such edge.
int TesmoGraph::EdgeIndex(std::string_view edgeName) const {
    SyncEdgeCaches();
    auto it = edgeIndex_.find(std::string(edgeName));
    return it == edgeIndex_.end() ? -1 : it->second;
}

bool TesmoGraph::DuplicateEdge(const TesmoEdge& testEdge) const {
    return EdgeIndex(testEdge.name) >= 0;
}

void TesmoGraph::AddEdge(TesmoEdge newEdge) {
    // This lookup also syncs the caches, which the appends below rely on to keep all three
    // containers in step.
    if (DuplicateEdge(newEdge)) return;
    newEdge.ConnectNodes();
    // The count before the append is the index the edge is about to get. The name and ends are
    // read here because the edge is moved from on the last line.
    edgeIndex_[newEdge.name] = graphEdges.Count();
    segments_.push_back({newEdge.pos1, newEdge.pos2});
    graphEdges.push_back(std::move(newEdge));
}

// Drops the edge record only. The nodes still list each other and the road object stays;
// DestroyRoad deals with those as well.
void TesmoGraph::RemoveEdge(const TesmoEdge& oldEdge) {
    const int i = EdgeIndex(oldEdge.name);
    if (i < 0) return;
    graphEdges.erase(graphEdges.begin() + i);
    segments_.erase(segments_.begin() + i);
    // Edges after i have moved down by one, so their stored indices are off. The map is rebuilt at
    // the next lookup, which lets several removals in a row share one rebuild if no lookup falls
    // between them.
    edgeIndexStale_ = true;
}

// Call this after moved.position has been set, since the new ends are copied from it. The edges
// are found by name through the node's neighbours, so an edge whose other node is not in
// adjacentNodes is not updated.
void TesmoGraph::RefreshEdgeEnds(const TesmoNode& moved) {
    for (const Ref<TesmoNode>& k : moved.adjacentNodes) {
        if (!k) continue;
        const int i = EdgeIndex(TesmoEdge::NameOf(moved, *k));
        if (i < 0) continue;
        TesmoEdge& e = graphEdges[i];
        if (e.v1 == &moved) e.pos1 = moved.position;
        if (e.v2 == &moved) e.pos2 = moved.position;
        // Written here because the length check in SyncEdgeCaches cannot notice a changed
        // position, and crossing tests would go on using the old line.
        segments_[i] = {e.pos1, e.pos2};
    }
}

bool TesmoGraph::SameVector3s(Vector3 v1, Vector3 v2) {
    return korvel::SameVector3s(v1, v2);
}

bool TesmoGraph::EdgeIntersection(const TesmoEdge& newEdge) const {
    SyncEdgeCaches();
    return korvel::EdgeIntersection({newEdge.pos1, newEdge.pos2}, segments_);
}

bool TesmoGraph::EdgeIntersection(const TesmoEdge& newEdge, const List<TesmoEdge>& tmpEdges) const {
    // The given edges are not the graph's own, so segments_ does not apply and a list is built for
    // each call.
    std::vector<RoadSegment> segments;
    segments.reserve(tmpEdges.size());
    for (const TesmoEdge& e : tmpEdges) segments.push_back({e.pos1, e.pos2});
    return korvel::EdgeIntersection({newEdge.pos1, newEdge.pos2}, segments);
}

// ---- connecting ----

bool TesmoGraph::NodeAngleTest(const TesmoNode& testNode, const TesmoNode& newNode) const {
    // True means the connection is to be refused: ConnectNodes gives up on it.
    return korvel::NodeAngleTest(testNode.position, NeighbourPositions(testNode), newNode.position,
                                 NeighbourPositions(newNode), intersectionAngleLimit);
}

// Runs all its tests before LayRoad, so a refused connection adds no edge, neighbour or scene
// object. A crossing is refused without a log message, unlike the other three cases.
bool TesmoGraph::ConnectNodes(TesmoNode& nodeA, TesmoNode& nodeB, float roadWidth,
                              int roadSegmentLength, int flattenAmount) {
    TesmoEdge e(nodeA, nodeB);
    if (DuplicateEdge(e)) {
        Log::Info("Duplicate Edge!");
        return false;
    }
    // Coincident nodes (and a node joined to itself) are too close at any width.
    if (NodesTooClose(nodeA.position, nodeB.position, roadWidth) || &nodeA == &nodeB) {
        Log::Info("Nodes are closer than roadWidth will Allow.");
        return false;
    }
    if (!nodeA.adjacentNodes.empty() && NodeAngleTest(nodeA, nodeB)) {
        Log::Info("Angle Test Failed");
        return false;
    }
    if (EdgeIntersection(e)) return false;
    LayRoad(std::move(e), nodeA, nodeB, roadWidth, roadSegmentLength, flattenAmount);
    return true;
}

bool TesmoGraph::ReconnectNodes(TesmoNode& nodeA, TesmoNode& nodeB, float roadWidth,
                                int roadSegmentLength, int flattenAmount) {
    TesmoEdge e(nodeA, nodeB);
    // Unlike ConnectNodes, this applies neither the road width nor the angle limit. The distance
    // test is written as a negation so that a distance that is not a number is refused too, as
    // comparing it with 0 gives false.
    if (&nodeA == &nodeB || !(Distance(nodeA.position, nodeB.position) > 0) || DuplicateEdge(e) ||
        EdgeIntersection(e))
        return false;
    LayRoad(std::move(e), nodeA, nodeB, roadWidth, roadSegmentLength, flattenAmount);
    return true;
}

void TesmoGraph::LayRoad(TesmoEdge e, TesmoNode& nodeA, TesmoNode& nodeB, float roadWidth,
                         int roadSegmentLength, int flattenAmount) {
    // Copied before the edge is moved away. The scene object must carry the edge's name, because
    // RemoveRoad and DestroyRoad find the two by the same string.
    const std::string roadName = e.name;
    // Goes first, so both nodes already list each other when InitilizeRoad is called.
    AddEdge(std::move(e));
    const Vector3 a = nodeA.position, b = nodeB.position, m = (a + b) * 0.5f;
    // The four points lie at 0, 1/4, 3/4 and 1 of the straight line: from x = 0 to x = 8 the
    // middle is 4, and the points are 0, 2, 6 and 8.
    List<Vector3> rawPath{a, (a + m) * 0.5f, (m + b) * 0.5f, b};
    SceneObject& road = object().scene().CreateObject(roadName, boundaryHolder.get());
    TagAndLayer(road, roadTag);
    road.AddComponent<TesmoRoad>().InitilizeRoad(std::move(rawPath), roadWidth, roadSegmentLength,
                                                 flattenAmount, nodeA, nodeB, road, *this);
    AddRoad(road);
}

void TesmoGraph::AddRoad(SceneObject& newRoad) {
    roads.push_back(newRoad);
    if (boundaryHolder) newRoad.SetParent(boundaryHolder.get());
}

// ---- destroying ----

void TesmoGraph::RemoveRoad(std::string_view oldRoad) {
    // Takes away the first scene object with this name and nothing else; the edge and the
    // neighbour lists are left to the callers.
    for (auto it = roads.begin(); it != roads.end(); ++it) {
        if (*it && (*it)->name() == oldRoad) {
            SceneObject& o = **it;
            // Erased before the object is destroyed, through a reference taken beforehand. The
            // erase invalidates the iterator, so the function must return without stepping on.
            roads.erase(it);
            o.scene().DestroyAtOnce(o);
            return;
        }
    }
}

void TesmoGraph::DestroyRoad(std::string_view name) {
    // A copy: callers pass the road object's own name, and RemoveRoad destroys that object.
    const std::string oldRoad(name);
    RemoveRoad(oldRoad);
    // Looked up after the road object is gone, so an object without an edge is still removed, and
    // so is an edge without an object.
    const int i = EdgeIndex(oldRoad);
    if (i < 0) return;
    // Must come before the erase, because the two nodes to unlink are read from the edge itself.
    graphEdges[i].SeperateEdge();
    graphEdges.erase(graphEdges.begin() + i);
    segments_.erase(segments_.begin() + i);
    edgeIndexStale_ = true;
}

void TesmoGraph::DestroyMasterNode(TesmoNode& oldNode) {
    // A copy, so that the walk does not depend on what the calls below do to the node's own list.
    const List<Ref<TesmoNode>> neighbours = oldNode.adjacentNodes;
    for (const Ref<TesmoNode>& k : neighbours) {
        if (!k) continue;
        k->RemoveNode(oldNode);
        // Built from the names and numbers of both nodes, so the roads have to be removed while
        // oldNode still exists.
        const std::string edgeName = TesmoEdge::NameOf(oldNode, *k);
        RemoveRoad(edgeName);
        // Looked up anew for each neighbour, since the erase in the previous round moved the later
        // edges down.
        const int i = EdgeIndex(edgeName);
        if (i >= 0) {
            graphEdges.erase(graphEdges.begin() + i);
            segments_.erase(segments_.begin() + i);
            edgeIndexStale_ = true;
        }
    }
    oldNode.DestroyNode();
    // Has to happen before the node is freed below: afterwards the entry would be absent and no
    // longer compare equal to oldNode.
    for (auto it = masterGraph.begin(); it != masterGraph.end(); ++it) {
        if (*it == &oldNode) {
            masterGraph.erase(it);
            break;
        }
    }
    // Freeing the node turns every reference to it absent.
    for (auto it = ownedNodes_.begin(); it != ownedNodes_.end(); ++it) {
        if (it->get() == &oldNode) {
            ownedNodes_.erase(it);
            break;
        }
    }
}

// ---- clearing ----

void TesmoGraph::ClearGraph() {
    if (!masterGraph.empty()) {
        // Each round shortens the list by one, either through DestroyMasterNode, which removes the
        // node's entry, or by erasing an absent reference, so the loop ends.
        while (!masterGraph.empty()) {
            if (TesmoNode* n = masterGraph.front().get()) {
                DestroyMasterNode(*n);
            } else {
                masterGraph.erase(masterGraph.begin());
            }
        }
        // Numbering can restart at V0 now that no node is left whose name a new one could repeat.
        nodeCount = 0;
        nodeCount2 = 0;
    }
    if (!cells.empty()) ClearCells();
    // Takes the road objects that did not go with a node above. Entries stay in the list during
    // the walk and are cleared afterwards, so the iteration is not disturbed.
    for (const Ref<SceneObject>& r : roads)
        if (SceneObject* o = r.get()) o->scene().DestroyAtOnce(*o);
    roads.clear();
    graphEdges.clear();
    segments_.clear();
    edgeIndex_.clear();
    // Edges and caches are all empty at this point and so agree, and no rebuild is needed.
    edgeIndexStale_ = false;
}

// Destroys the cells' scene objects and forgets the cycles as well. The roads and nodes are not
// touched.
void TesmoGraph::ClearCells() {
    for (const Ref<GraphCell>& c : cells)
        if (GraphCell* cell = c.get()) cell->object().scene().DestroyAtOnce(cell->object());
    cells.clear();
    runtimeCycles.clear();
    cycles.clear();
    // blocks_ may be null. When it exists, its flags speak of the cycles and cells just dropped,
    // so they are reset.
    if (blocks_) {
        blocks_->cyclesMatch = false;
        blocks_->cellsFollowCycles = false;
        blocks_->cellsOneEditBehind = false;
    }
}

// ---- graphics ----

void TesmoGraph::ChangeNodeScale(float newScale) {
    for (const Ref<TesmoNode>& n : masterGraph)
        if (n) n->UpdateGraphicScale(newScale);
}

void TesmoGraph::DisableNodeGraphics() {
    for (const Ref<TesmoNode>& n : masterGraph)
        if (n) n->DisableGraphic();
}

void TesmoGraph::EnableNodeGraphics() {
    for (const Ref<TesmoNode>& n : masterGraph)
        if (n) n->EnableGraphic();
}

void TesmoGraph::DisableCellGraphics() {
    for (const Ref<GraphCell>& c : cells)
        if (c) c->DisableGraphic();
}

void TesmoGraph::EnableCellGraphics() {
    for (const Ref<GraphCell>& c : cells)
        if (c) c->EnableGraphic();
}

namespace {
// A settings member as a member of the graph, for the field declarations.
template <typename M>
constexpr M TesmoGraph::*Setting(M TesmoGraphSettings::*member) {
    // A pointer to an inherited member has the base class in its type, even when written through
    // TesmoGraph. This converts it to a pointer to a member of TesmoGraph, with M deduced from the
    // argument.
    return static_cast<M TesmoGraph::*>(member);
}
}  // namespace

void TesmoGraph::Describe(Fields<TesmoGraph>& f) {
    // Members inherited from TesmoGraphSettings go through Setting; roads, nodeCount and
    // nodeCount2 are given directly. masterGraph, graphEdges, cells and the edge caches are not
    // listed.
    f.Field("terrainTag", Setting(&TesmoGraphSettings::terrainTag))
        .Field("cellTag", Setting(&TesmoGraphSettings::cellTag))
        .Field("roadTag", Setting(&TesmoGraphSettings::roadTag))
        .Field("nodeTag", Setting(&TesmoGraphSettings::nodeTag))
        .Field("roadMask", Setting(&TesmoGraphSettings::roadMask))
        .Field("roadMask2", Setting(&TesmoGraphSettings::roadMask2))
        .Field("cellMask", Setting(&TesmoGraphSettings::cellMask))
        .Field("drawCycles", Setting(&TesmoGraphSettings::drawCycles))
        .Field("drawEdges", Setting(&TesmoGraphSettings::drawEdges))
        .Field("drawFilaments", Setting(&TesmoGraphSettings::drawFilaments))
        .Field("nodePrefab", Setting(&TesmoGraphSettings::nodePrefab))
        .Field("nodeSpacing", Setting(&TesmoGraphSettings::nodeSpacing))
        .Range(0, 10000)
        .Field("intersectionAngleLimit", Setting(&TesmoGraphSettings::intersectionAngleLimit))
        .Field("cellsHolder", Setting(&TesmoGraphSettings::cellsHolder))
        .Field("boundaryHolder", Setting(&TesmoGraphSettings::boundaryHolder))
        .Field("secondaryRdHolder", Setting(&TesmoGraphSettings::secondaryRdHolder))
        .Field("nodeHolder", Setting(&TesmoGraphSettings::nodeHolder))
        .Field("roads", &TesmoGraph::roads)
        .Field("nodeCount", &TesmoGraph::nodeCount)
        .Field("nodeCount2", &TesmoGraph::nodeCount2)
        .Field("radius", Setting(&TesmoGraphSettings::radius))
        .Field("zBuffer", Setting(&TesmoGraphSettings::zBuffer))
        .Field("edgeOffset", Setting(&TesmoGraphSettings::edgeOffset))
        .Field("smoothBorder", Setting(&TesmoGraphSettings::smoothBorder))
        .Field("dSample", Setting(&TesmoGraphSettings::dSample))
        .Field("fovRange", Setting(&TesmoGraphSettings::fovRange))
        .Field("nSample", Setting(&TesmoGraphSettings::nSample))
        .Field("devAngle", Setting(&TesmoGraphSettings::devAngle))
        .Field("dSnap", Setting(&TesmoGraphSettings::dSnap))
        .Field("slopeHeight", Setting(&TesmoGraphSettings::slopeHeight))
        .Field("downtownPrefabs", Setting(&TesmoGraphSettings::downtownPrefabs))
        .Field("industrialPrefabs", Setting(&TesmoGraphSettings::industrialPrefabs))
        .Field("residentialPrefabs", Setting(&TesmoGraphSettings::residentialPrefabs))
        .Field("clutterObjectsPrefabs", Setting(&TesmoGraphSettings::clutterObjectsPrefabs))
        .Field("pathLightPrefab", Setting(&TesmoGraphSettings::pathLightPrefab))
        .Field("stopSignPrefab", Setting(&TesmoGraphSettings::stopSignPrefab))
        .Field("lotDeviance", Setting(&TesmoGraphSettings::lotDeviance))
        .Field("useStopSigns", Setting(&TesmoGraphSettings::useStopSigns))
        .Operation("ClearGraph", &TesmoGraph::ClearGraph)
        .Operation("ClearCells", &TesmoGraph::ClearCells)
        .Operation("ChangeNodeScale", &TesmoGraph::ChangeNodeScale)
        .Operation("DisableNodeGraphics", &TesmoGraph::DisableNodeGraphics)
        .Operation("EnableNodeGraphics", &TesmoGraph::EnableNodeGraphics)
        .Operation("DisableCellGraphics", &TesmoGraph::DisableCellGraphics)
        .Operation("EnableCellGraphics", &TesmoGraph::EnableCellGraphics);
}

}  // namespace korvel
