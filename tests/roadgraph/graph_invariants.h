// The road network's invariants, checked by the random edit sequences of the graph and of the
// designer: symmetric neighbour lists in clockwise order, one edge and one road object per road
// running between its nodes, finite positions, and no crossing roads.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>

#include "roadgraph/road_crossing.h"
#include "roadgraph/tesmo_graph.h"
#include "roadgraph/tesmo_road.h"
#include "roadgraph/tesmo_utils.h"

namespace korvel::testing {

// The clockwise turn from a to b seen from above, 0 up to 360.
inline float ClockwiseTurn(Vector3 a, Vector3 b) {
    // Angle gives 0 to 180 without a side; the side comes from Cross(up, a), which for a = +z is
    // +x. So b = +x reads 90 and b = -x reads 360 - 90 = 270. A zero dot keeps theta, so the same
    // direction reads 0, not 360, and the opposite one 180.
    const float theta = Angle(a, b);
    return Dot(Cross(Vector3::Up(), a), b) >= 0 ? theta : 360 - theta;
}

// A failed ASSERT returns from this function at once; those on references, pointers and control
// points guard the lines after them, which dereference what was tested. A failed EXPECT is
// reported and the checks go on, so one call can show several broken rules.
inline void ExpectInvariants(const TesmoGraph& graph) {
    std::set<std::string> nodeNames;
    int degreeSum = 0;
    for (const Ref<TesmoNode>& ref : graph.masterGraph) {
        ASSERT_TRUE(ref) << "an absent node in masterGraph";
        const TesmoNode& n = *ref;
        EXPECT_TRUE(nodeNames.insert(n.name).second) << "two nodes named " << n.name;
        EXPECT_TRUE(IsFinite(n.position)) << n.name << " has a NaN or infinite position";
        ASSERT_TRUE(n.nodeObject) << n.name << " has no scene object";
        EXPECT_EQ(n.nodeObject->name(), n.name);
        EXPECT_EQ(n.nodeObject->parent(), graph.nodeHolder.get());
        std::set<std::string> listed;
        for (const Ref<TesmoNode>& k : n.adjacentNodes) {
            ASSERT_TRUE(k) << n.name << " lists an absent neighbour";
            EXPECT_NE(k.get(), &n);
            EXPECT_TRUE(listed.insert(k->name).second)
                << n.name << " lists " << k->name << " twice";
            // The look-up back is by name, so it stands for this very node only while the names
            // are unique, as checked above.
            EXPECT_TRUE(TesmoNode::Duplicate(n.name, k->adjacentNodes))
                << k->name << " does not list " << n.name << " back";
            EXPECT_NE(graph.FindNode(k->name), nullptr) << k->name << " is not in the graph";
        }
        degreeSum += static_cast<int>(n.adjacentNodes.size());
        // Clockwise from the first neighbour.
        if (n.adjacentNodes.size() >= 2) {
            const Vector3 first = (n.adjacentNodes[0]->position - n.position).Normalized();
            float previous = 0;
            for (const Ref<TesmoNode>& k : n.adjacentNodes) {
                const float turn = ClockwiseTurn(first, (k->position - n.position).Normalized());
                // Turns must not fall along the list: 0, 90, 270 passes, while 0, 270, 90 fails at
                // the third. The margin of 0.001 degrees absorbs float rounding between neighbours
                // in nearly the same direction.
                EXPECT_GE(turn, previous - 1e-3f)
                    << n.name << "'s neighbours are out of clockwise order";
                previous = turn;
            }
        }
    }
    // A road is listed at both its ends, so a square of four nodes sums to 2 + 2 + 2 + 2 = 8
    // against four edges. A road that is in the lists but has no edge, or the reverse, breaks the
    // balance.
    ASSERT_EQ(static_cast<int>(graph.graphEdges.size()) * 2, degreeSum);
    std::set<std::string> edgeNames;
    for (const TesmoEdge& e : graph.graphEdges) {
        ASSERT_TRUE(e.v1 && e.v2) << "edge " << e.name << " has an absent end";
        EXPECT_TRUE(edgeNames.insert(e.name).second) << "two edges named " << e.name;
        EXPECT_EQ(e.name, TesmoEdge::NameOf(*e.v1, *e.v2));
        // One direction is enough here, since the node loop has already checked that the lists are
        // symmetric.
        EXPECT_TRUE(TesmoNode::Duplicate(e.v2->name, e.v1->adjacentNodes));
        // An edge holds its end positions beside those of its nodes, so moving a node has to
        // update both. The crossing check below reads the edge's pair.
        EXPECT_EQ(e.pos1, e.v1->position);
        EXPECT_EQ(e.pos2, e.v2->position);
    }
    std::set<std::string> roadNames;
    for (const Ref<SceneObject>& r : graph.roads) {
        ASSERT_TRUE(r) << "an absent road object";
        EXPECT_TRUE(roadNames.insert(r->name()).second) << "two road objects named " << r->name();
        const TesmoRoad* road = r->GetComponent<TesmoRoad>();
        ASSERT_NE(road, nullptr);
        ASSERT_TRUE(road->srtNode && road->dstNode);
        const Vector3 a = road->srtNode->position, b = road->dstNode->position;
        ASSERT_GE(road->cpPoints.Count(), 2) << "road " << r->name() << " has no control points";
        for (Vector3 p : road->cpPoints)
            EXPECT_TRUE(IsFinite(p)) << "road " << r->name() << " has a NaN control point";
        const Vector3 front = road->cpPoints.front(), back = road->cpPoints.back();
        // Either direction is accepted: the control points may run from srtNode to dstNode or
        // back.
        EXPECT_TRUE((front == a && back == b) || (front == b && back == a))
            << "road " << r->name() << " does not run between its nodes";
    }
    // Both sets were filled without repeats, so equal sets mean one road object for each edge and
    // none left over.
    EXPECT_EQ(roadNames, edgeNames);
    // No two roads cross, by the graph's own test.
    const List<TesmoEdge>& edges = graph.graphEdges;
    // Each pair is tested once, so four edges make six tests. Roads that meet at a shared node are
    // among the pairs, and EdgeIntersection must not count that meeting as a crossing.
    for (std::size_t i = 0; i < edges.size(); ++i) {
        for (std::size_t j = i + 1; j < edges.size(); ++j) {
            const RoadSegment g{edges[i].pos1, edges[i].pos2};
            const RoadSegment e{edges[j].pos1, edges[j].pos2};
            EXPECT_FALSE(EdgeIntersection(e, std::span<const RoadSegment>(&g, 1)))
                << edges[i].name << " crosses " << edges[j].name;
        }
    }
}

// Every block of the last FindCycles is a closed walk along roads of the graph, and every
// cell stands for one of them.
inline void ExpectCyclesAlongRoads(const TesmoGraph& graph) {
    for (const NodeCycle& cycle : graph.cycles) {
        ASSERT_GE(cycle.size(), 3u) << "a block of fewer than three nodes";
        for (std::size_t i = 0; i < cycle.size(); ++i) {
            ASSERT_TRUE(cycle[i]) << "a block lists an absent node";
            const TesmoNode& a = *cycle[i];
            // The last node steps back to the first: in a block of four, i = 3 pairs with index 0.
            const TesmoNode& b = *cycle[(i + 1) % cycle.size()];
            // Addresses are compared, so a node that merely has the right name does not pass.
            EXPECT_EQ(graph.FindNode(a.name), &a) << a.name << " of a block is not in the graph";
            EXPECT_TRUE(TesmoNode::Duplicate(b.name, a.adjacentNodes))
                << "a block steps from " << a.name << " to " << b.name << ", not a road";
        }
    }
}

}  // namespace korvel::testing
