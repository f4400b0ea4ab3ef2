// TesmoGraph: moving a node, with the angle, spacing and crossing tests that may refuse it.
#include <charconv>
#include <cmath>

#include "engine/core/log.h"
#include "roadgraph/tesmo_graph.h"

namespace korvel {

namespace {

// The distance as the log shows numbers: the shortest text that reads back the same float.
std::string DecimalText(float v) {
    char buffer[32];
    // to_chars writes no terminating zero, so the text's length comes from result.ptr. The
    // shortest form of a float fits easily in 32 characters.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

// k's position and the positions of k's neighbours other than the node named `except`.
NeighbourRoads RoadsAt(const TesmoNode& k, const std::string& except) {
    // The neighbour is left out by name, since its road is the one being moved. A dead end gives
    // an empty `others`, which the angle rules pass over.
    NeighbourRoads roads{k.position, {}};
    for (const Ref<TesmoNode>& q : k.adjacentNodes)
        if (q && q->name != except) roads.others.push_back(q->position);
    return roads;
}

RoadSegment SegmentOf(const TesmoEdge& e) {
    return {e.pos1, e.pos2};
}

}  // namespace

std::vector<NeighbourRoads> TesmoGraph::MoveNeighbours(const TesmoNode& node) const {
    std::vector<NeighbourRoads> out;
    // Keeps the order of adjacentNodes, on which the test of consecutive roads at the new position
    // depends.
    for (const Ref<TesmoNode>& k : node.adjacentNodes)
        if (k) out.push_back(RoadsAt(*k, node.name));
    return out;
}

bool TesmoGraph::NodeAngleTest(const TesmoNode& testNode, Vector3 newPos) const {
    // The qualifier is needed: inside the class the member of the same name hides the free
    // function.
    return korvel::NodeAngleTest(MoveNeighbours(testNode), newPos, intersectionAngleLimit);
}

bool TesmoGraph::AngleTest(const TesmoNode& testNode, const TesmoNode& oldNode,
                           Vector3 newPos) const {
    return korvel::AngleTest(RoadsAt(testNode, oldNode.name), newPos, intersectionAngleLimit);
}

// True means the place is allowed, the reverse of the angle tests, where true means refused.
bool TesmoGraph::NodePlacement(const TesmoNode& moveNode, Vector3 hitPoint) const {
    if (moveNode.adjacentNodes.size() >= 2 && NodeAngleTest(moveNode, hitPoint)) {
        Log::Warning("Node move Exceeds Intersection Angle limit");
        return false;
    }
    std::vector<Vector3> positions;
    std::vector<const TesmoNode*> nodes;
    int moved = -1;
    for (const Ref<TesmoNode>& o : masterGraph) {
        if (!o) continue;
        // Both lists skip absent nodes together, so one index serves for both. If the node is not
        // in the graph, `moved` stays -1 and no node is left out of the spacing test.
        if (o->name == moveNode.name) moved = static_cast<int>(nodes.size());
        positions.push_back(o->position);
        nodes.push_back(o.get());
    }
    const int near = NodeWithin(positions, moved, hitPoint, nodeSpacing);
    if (near < 0) return true;
    const TesmoNode& o = *nodes[static_cast<std::size_t>(near)];
    Log::Warning("Node Is too Close to " + o.name +
                 " Dist: " + DecimalText(Distance(o.position, hitPoint)));
    return false;
}

bool TesmoGraph::CanMove(TesmoNode& moveData, Vector3 newPos) {
    // The temporary node stands for the node at its new place; it is freed on return.
    const std::unique_ptr<TesmoNode> t =
        NewNode("V" + std::to_string(nodeCount2), newPos, nodeCount2);
    SyncEdgeCaches();
    // The straight path from the old place to the new is tested as well as the new roads.
    const TesmoEdge moveLine(moveData, *t);
    std::vector<RoadSegment> newRoads;
    std::vector<TesmoEdge> newEdges;
    std::vector<int> own;
    for (const Ref<TesmoNode>& k : moveData.adjacentNodes) {
        if (!k) continue;
        newEdges.emplace_back(*t, *k);
        // Filled in step with newEdges, so that crossing.newRoad also finds the name of the road
        // for the log line.
        newRoads.push_back(SegmentOf(newEdges.back()));
        const int i = EdgeIndex(TesmoEdge::NameOf(moveData, *k));
        // These are the indices of the node's present roads in segments_, which the move will
        // replace; a road without an index is left out.
        if (i >= 0) own.push_back(i);
    }
    const MoveCrossing crossing = CanMoveCrossing(SegmentOf(moveLine), newRoads, segments_, own);
    switch (crossing.kind) {
        case MoveCrossing::Kind::kMoveLine:
            Log::Warning("Cannot Move Node to new position as this will cause road intersections");
            return false;
        case MoveCrossing::Kind::kNewRoad:
            Log::Warning(
                "Cannot Move Node to new position as this will cause road intersections 2 =" +
                newEdges.at(crossing.newRoad).name);
            return false;
        case MoveCrossing::Kind::kNone:
            break;
    }
    return true;
}

// The tests come first and change nothing on the node, so a refused move leaves its position and
// roads as they were. Once they pass, the order is position, edge ends, neighbour order, roads,
// then cells, each step reading what the earlier ones wrote.
bool TesmoGraph::MovedNode(Ref<TesmoNode>& nodeData, Vector3 newPos) {
    TesmoNode& n = *nodeData;
    // Needed before the other tests: a comparison with a value that is not a number is false, so
    // the angle and spacing tests would let it through.
    if (!IsFinite(newPos)) {
        Log::Warning("Cannot Move Node to a position that is not a number");
        return false;
    }
    if (!n.adjacentNodes.empty()) {
        // Also covers a node with a single road, for which NodePlacement skips its own angle test.
        if (NodeAngleTest(n, newPos)) {
            Log::Warning("Cannot Move Node as this exceeds Angle Limits");
            return false;
        }
        if (!NodePlacement(n, newPos)) {
            Log::Warning("Cannot Move Node New Position Too Close with other Graph Nodes");
            return false;
        }
        if (!CanMove(n, newPos)) {
            Log::Warning("Cannot Move Node New Roads Will Cause Intersection");
            return false;
        }
    }
    n.MoveNode(newPos);
    RefreshEdgeEnds(n);
    // Without roads there is nothing to sort or replot, and no cell is updated.
    if (n.adjacentNodes.empty()) return true;
    // The directions of the moved roads changed at both their ends: the lists are put back
    // in clockwise order, each still starting at its first entry.
    auto resort = [this](TesmoNode& node) {
        if (node.adjacentNodes.size() >= 2) {
            node.adjacentNodes = node.ClockwiseSort(node.adjacentNodes, node.position);
            NodeChanged(node);
        }
    };
    // The sort reads positions, so it must follow MoveNode. The neighbours need it too, because
    // the moved road now leaves them in another direction.
    resort(n);
    for (const Ref<TesmoNode>& k : n.adjacentNodes)
        if (k) resort(*k);
    std::vector<TesmoRoad*> replotted;
    for (const Ref<TesmoNode>& k : n.adjacentNodes) {
        if (!k) continue;
        SceneObject* road = FindRoad(TesmoEdge::NameOf(n, *k));
        TesmoRoad* data = road ? road->GetComponent<TesmoRoad>() : nullptr;
        if (!data) continue;
        // Gives four points on the straight line between the ends: for 0 and 8 the middle is 4 and
        // the points are 0, 2, 6 and 8.
        const Vector3 p = newPos, q = k->position, m = (p + q) * 0.5f;
        data->ReplotRoad({p, (p + m) * 0.5f, (m + q) * 0.5f, q});
        replotted.push_back(data);
    }
    // A separate loop, so that all the moved roads have their new course before the first
    // UpdateRoadNodes runs.
    for (TesmoRoad* data : replotted) data->UpdateRoadNodes();
    // Comes last, so that the blocks round the node are regenerated after its roads are in place.
    UpdateNodesCell(n);
    return true;
}

}  // namespace korvel
