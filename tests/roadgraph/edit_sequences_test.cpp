// Random edit sequences through the graph's operations, with the network's invariants checked
// after every step: symmetric neighbour lists in clockwise order, one edge and one road
// object per road, no crossing roads, and refusals that change nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>

#include "tests/roadgraph/graph_fixture.h"
#include "tests/roadgraph/graph_invariants.h"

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
            testing::ExpectInvariants(*graph);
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
