// Random edit sequences through the graph's operations, with the network's invariants checked
// after every step: symmetric neighbour lists in clockwise order, one edge and one road
// object per road, no crossing roads, and refusals that change nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>

#include "roadgraph/road_crossing.h"
#include "roadgraph/tesmo_utils.h"
#include "tests/roadgraph/graph_fixture.h"

namespace korvel {
namespace {

// What a refused edit must leave as it was.
struct Snapshot {
    std::map<std::string, std::vector<std::string>> neighbours;
    std::map<std::string, Vector3> positions;
    std::vector<std::string> edges;
    std::vector<std::string> roads;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const TesmoGraph& graph) {
    Snapshot s;
    for (const Ref<TesmoNode>& n : graph.masterGraph) {
        if (!n) continue;
        s.positions[n->name] = n->position;
        for (const Ref<TesmoNode>& k : n->adjacentNodes)
            s.neighbours[n->name].push_back(k ? k->name : "");
    }
    for (const TesmoEdge& e : graph.graphEdges) s.edges.push_back(e.name);
    for (const Ref<SceneObject>& r : graph.roads) s.roads.push_back(r ? r->name() : "");
    return s;
}

// The clockwise turn from a to b seen from above, 0 up to 360.
float ClockwiseTurn(Vector3 a, Vector3 b) {
    const float theta = Angle(a, b);
    return Dot(Cross(Vector3::Up(), a), b) >= 0 ? theta : 360 - theta;
}

void ExpectInvariants(const TesmoGraph& graph) {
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
                EXPECT_GE(turn, previous - 1e-3f)
                    << n.name << "'s neighbours are out of clockwise order";
                previous = turn;
            }
        }
    }
    ASSERT_EQ(static_cast<int>(graph.graphEdges.size()) * 2, degreeSum);
    std::set<std::string> edgeNames;
    for (const TesmoEdge& e : graph.graphEdges) {
        ASSERT_TRUE(e.v1 && e.v2) << "edge " << e.name << " has an absent end";
        EXPECT_TRUE(edgeNames.insert(e.name).second) << "two edges named " << e.name;
        EXPECT_EQ(e.name, TesmoEdge::NameOf(*e.v1, *e.v2));
        EXPECT_TRUE(TesmoNode::Duplicate(e.v2->name, e.v1->adjacentNodes));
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
        const Vector3 front = road->cpPoints.front(), back = road->cpPoints.back();
        EXPECT_TRUE((front == a && back == b) || (front == b && back == a))
            << "road " << r->name() << " does not run between its nodes";
    }
    EXPECT_EQ(roadNames, edgeNames);
    // No two roads cross, by the graph's own test.
    const List<TesmoEdge>& edges = graph.graphEdges;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        for (std::size_t j = i + 1; j < edges.size(); ++j) {
            const RoadSegment g{edges[i].pos1, edges[i].pos2};
            const RoadSegment e{edges[j].pos1, edges[j].pos2};
            EXPECT_FALSE(EdgeIntersection(e, std::span<const RoadSegment>(&g, 1)))
                << edges[i].name << " crosses " << edges[j].name;
        }
    }
}

class EditSequences : public testing::GraphFixture {};

// Operations to run: KORVEL_ROAD_OPS (make roadgraph-ops runs 10^6 under the sanitizers),
// else 45,000 for make test.
long long OperationsWanted() {
    const char* env = std::getenv("KORVEL_ROAD_OPS");
    return env && *env ? std::atoll(env) : 45'000;
}

TEST_F(EditSequences, KeepTheNetworkConsistent) {
    int connected = 0, moved = 0, refused = 0, cyclesFound = 0;
    long long operations = 0;
    const std::uint64_t seeds = static_cast<std::uint64_t>((OperationsWanted() + 29) / 30);
    for (std::uint64_t seed = 1; seed <= seeds; ++seed) {
        std::mt19937_64 random(seed);
        auto below = [&](int n) {
            return static_cast<int>(random() % static_cast<std::uint64_t>(n));
        };
        // Positions on a 10 m lattice, so that shared positions, collinear roads and exact
        // touching come up often.
        auto position = [&] { return Vector3{10.0f * below(40), 0, 10.0f * below(40)}; };
        auto anyNode = [&]() -> TesmoNode* {
            if (graph->masterGraph.empty()) return nullptr;
            return graph->masterGraph[below(graph->masterGraph.Count())].get();
        };
        graph->ClearGraph();
        for (int step = 0; step < 30; ++step) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step));
            const int op = below(100);
            const Snapshot before = Take(*graph);
            if (op < 30 || graph->masterGraph.size() < 2) {
                graph->NewMasterNode(position(), 1);
            } else if (op < 65) {
                TesmoNode* a = anyNode();
                TesmoNode* b = anyNode();
                // Half the time the nearest node not yet joined to a: local roads close loops.
                if (below(2) == 0) {
                    float best = 1e30f;
                    for (const Ref<TesmoNode>& k : graph->masterGraph) {
                        const float d = Distance(k->position, a->position);
                        if (k.get() != a && d < best &&
                            !TesmoNode::Duplicate(k->name, a->adjacentNodes)) {
                            best = d;
                            b = k.get();
                        }
                    }
                }
                if (graph->ConnectNodes(*a, *b, 10, 6, 12)) {
                    ++connected;
                } else {
                    ++refused;
                    EXPECT_EQ(Take(*graph), before) << "a refused connection changed the network";
                }
            } else if (op < 82) {
                Ref<TesmoNode> slot = anyNode();
                const bool hasRoads = !slot->adjacentNodes.empty();
                if (graph->MovedNode(slot, position())) {
                    if (hasRoads) ++moved;
                } else {
                    ++refused;
                    EXPECT_EQ(Take(*graph), before) << "a refused move changed the network";
                }
            } else if (op < 90) {
                graph->DestroyMasterNode(*anyNode());
            } else if (op < 97) {
                if (!graph->graphEdges.empty())
                    graph->DestroyRoad(
                        std::string(graph->graphEdges[below(graph->graphEdges.Count())].name));
            } else if (op < 99) {
                graph->UpdateCells(graph->FindCycles());
                cyclesFound += graph->cells.Count();
                EXPECT_EQ(graph->cells.size(), graph->cycles.size());
            } else {
                graph->ClearGraph();
                EXPECT_EQ(graph->nodeCount, 0);
            }
            ExpectInvariants(*graph);
            ++operations;
            if (::testing::Test::HasFailure()) return;
        }
        // Every block found is a closed walk along the roads.
        graph->UpdateCells(graph->FindCycles());
        cyclesFound += graph->cells.Count();
        for (const NodeCycle& cycle : graph->cycles) {
            for (std::size_t i = 0; i < cycle.size(); ++i) {
                const TesmoNode& a = *cycle[i];
                const TesmoNode& b = *cycle[(i + 1) % cycle.size()];
                EXPECT_TRUE(TesmoNode::Duplicate(b.name, a.adjacentNodes))
                    << "seed " << seed << ": a cycle steps off the roads at " << a.name;
            }
        }
    }
    std::printf("road graph operations run: %lld (%d roads joined, %d edits refused)\n", operations,
                connected, refused);
    // The sequences have to have exercised every kind of edit.
    EXPECT_GT(connected, 3000);
    EXPECT_GT(moved, 300);  // of nodes with roads
    EXPECT_GT(refused, 3000);
    EXPECT_GT(cyclesFound, 200);
}

}  // namespace
}  // namespace korvel
