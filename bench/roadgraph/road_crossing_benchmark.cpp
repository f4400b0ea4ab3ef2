// Crossing tests of the road graph: TesmoGraph.EdgeIntersection (a new road against every
// road) and TesmoGraph.CanMove (a node's move line and its new roads) on grid networks of
// 1,740 and 19,800 roads built through the graph's own operations, against a plain scan of
// integer orientation tests over the same roads. Prints microseconds and the ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/component_api.h"
#include "roadgraph/tesmo_graph.h"

namespace {

using korvel::TesmoEdge;
using korvel::TesmoGraph;
using korvel::TesmoNode;
using korvel::Vector3;

constexpr int kSides[] = {30, 100};  // 2 x side x (side - 1) roads: 1,740 and 19,800

// ---- the plain scan: centimetre integers, orientation signs ----
struct Point {
    // The 100 x 100 grid reaches 9,900 m, or 990,000 cm, and products of such differences come
    // near 10^12, beyond 32 bits.
    std::int64_t x, z;
};
struct Segment {
    Point a, b;
};
// Rounds to the nearest centimetre and drops the height. From here on the tests are exact, with no
// tolerance to choose.
Point ToPoint(Vector3 v) {
    return {std::llround(v.x * 100.0), std::llround(v.z * 100.0)};
}
// Sign of the cross product of q - p and r - p: 1 and -1 for the two sides of the line p-q, 0 for
// a point on it. With p (0, 0), q (100, 0) and r (50, 30) the product is 100 x 30 - 0 = 3,000, so
// the result is 1.
int Orientation(Point p, Point q, Point r) {
    const std::int64_t v = (q.x - p.x) * (r.z - p.z) - (q.z - p.z) * (r.x - p.x);
    return (v > 0) - (v < 0);
}
// Tests whether q lies in the bounding box of p and r. That means "on the segment" only when the
// three points are in line, so Cross asks it after finding an orientation of 0.
bool OnSegment(Point p, Point q, Point r) {
    return std::min(p.x, r.x) <= q.x && q.x <= std::max(p.x, r.x) && std::min(p.z, r.z) <= q.z &&
           q.z <= std::max(p.z, r.z);
}
bool SameEnd(const Segment& s, const Segment& t) {
    auto same = [](Point p, Point q) { return p.x == q.x && p.z == q.z; };
    return same(s.a, t.a) || same(s.a, t.b) || same(s.b, t.a) || same(s.b, t.b);
}
bool Cross(const Segment& s, const Segment& t) {
    // Roads that meet at a node touch there without crossing; without this test every road would
    // cross its neighbours in the grid.
    if (SameEnd(s, t)) return false;
    const int o1 = Orientation(s.a, s.b, t.a), o2 = Orientation(s.a, s.b, t.b);
    const int o3 = Orientation(t.a, t.b, s.a), o4 = Orientation(t.a, t.b, s.b);
    // The ends of each segment lie on different sides of the other. For (0, 0)-(100, 100) and (0,
    // 100)-(100, 0) the signs are 1, -1 and -1, 1. A 0 differs from 1 as well, so an end resting
    // on the middle of the other road counts as a crossing.
    if (o1 != o2 && o3 != o4) return true;
    // Segments on one line have four zeros and pass the test above unnoticed. (0, 0)-(100, 0) and
    // (50, 0)-(150, 0) cross here because the end at 50 lies within the first.
    return (o1 == 0 && OnSegment(s.a, t.a, s.b)) || (o2 == 0 && OnSegment(s.a, t.b, s.b)) ||
           (o3 == 0 && OnSegment(t.a, s.a, t.b)) || (o4 == 0 && OnSegment(t.a, s.b, t.b));
}
// Stops at the first crossing, so only queries that cross nothing make it visit the whole list.
bool PlainScan(const std::vector<Segment>& roads, const std::vector<Segment>& queries) {
    for (const Segment& q : queries)
        for (const Segment& r : roads)
            if (Cross(q, r)) return true;
    return false;
}
// CanMove's work: the move line against every road, then each new road against every road
// but the moved node's own ones (own: one flag per road).
bool PlainMoveScan(const std::vector<Segment>& roads, const std::vector<bool>& own,
                   const std::vector<Segment>& queries) {
    // Query 0 must be the move line. It may meet the node's own roads, since they share its
    // starting point and SameEnd lets them pass. The new roads need the exemption: moving the node
    // by (10, 5), its new road to the neighbour at (-100, 0) cuts its old road along +z at about z
    // = 4.5, though that road moves away with the node.
    for (std::size_t q = 0; q < queries.size(); ++q)
        for (std::size_t r = 0; r < roads.size(); ++r)
            if ((q == 0 || !own[r]) && Cross(queries[q], roads[r])) return true;
    return false;
}

// ---- the networks ----
struct Network {
    // Declared first and so destroyed last, after the two loose nodes below. The graph pointer
    // leads into this engine's scene and is valid as long as the engine lives.
    korvel::Engine engine;
    TesmoGraph* graph = nullptr;
    int side = 0;
    std::unique_ptr<TesmoNode> from, to;  // a new road inside the middle block
    TesmoNode* moved = nullptr;           // a node in the middle, moved a little
    Vector3 target;
    std::vector<Segment> roads;
    std::vector<bool> ownRoads;  // the moved node's roads
    // The move line comes first in moveQueries, then one new road per neighbour; PlainMoveScan
    // relies on that order.
    std::vector<Segment> edgeQuery, moveQueries;
};

std::unique_ptr<Network> Build(int side) {
    auto n = std::make_unique<Network>();
    n->side = side;
    n->graph = &n->engine.scene().CreateObject("Graph").AddComponent<TesmoGraph>();
    TesmoGraph& g = *n->graph;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) g.NewMasterNode({100.0f * i, 0, 100.0f * j}, 1);
    // Nodes were added row by row, so column i of row j is at i + side * j.
    auto at = [&](int i, int j) -> TesmoNode& { return *g.masterGraph[i + side * j]; };
    for (int j = 0; j < side; ++j) {
        // Each node connects to its next neighbour in x and in z only, which makes every road
        // once: 2 x 30 x 29 = 1,740 for side 30.
        for (int i = 0; i < side; ++i) {
            if (i + 1 < side) g.ConnectNodes(at(i, j), at(i + 1, j), 10, 6, 12);
            if (j + 1 < side) g.ConnectNodes(at(i, j), at(i, j + 1), 10, 6, 12);
        }
    }
    // For side 30 the middle node is (15, 15), at 1,500 m in x and z. The new road runs from
    // (1520, 1520) to (1580, 1570), inside the block that ends at 1,600, and so meets no road.
    const int mid = side / 2;
    const Vector3 corner{100.0f * mid, 0, 100.0f * mid};
    // The loose nodes take the numbers after the grid's last one, 900 and 901 for side 30. No road
    // is connected to them, so they add nothing to the roads being scanned.
    n->from =
        g.NewNode("V" + std::to_string(side * side), corner + Vector3{20, 0, 20}, side * side);
    n->to = g.NewNode("V" + std::to_string(side * side + 1), corner + Vector3{80, 0, 70},
                      side * side + 1);
    n->moved = &at(mid, mid);
    n->target = corner + Vector3{10, 0, 5};
    // The roads are copied from the graph's own edges, so both sides test the same set. roads and
    // ownRoads are filled together and share their index.
    for (const TesmoEdge& e : g.graphEdges) {
        n->roads.push_back({ToPoint(e.pos1), ToPoint(e.pos2)});
        n->ownRoads.push_back(e.v1.get() == n->moved || e.v2.get() == n->moved);
    }
    n->edgeQuery = {{ToPoint(n->from->position), ToPoint(n->to->position)}};
    n->moveQueries.push_back({ToPoint(n->moved->position), ToPoint(n->target)});
    // Each new road ends at a neighbour, where SameEnd excuses the other roads meeting there.
    for (const korvel::Ref<TesmoNode>& k : n->moved->adjacentNodes)
        n->moveQueries.push_back({ToPoint(n->target), ToPoint(k->position)});
    return n;
}

// The number of roads keeps the two grids' names apart; main builds its lookup keys with the same
// function.
std::string Name(const char* method, const Network& n) {
    return std::string(method) + "/" + std::to_string(n.graph->graphEdges.size()) + "_roads";
}

// False, with the reason on stderr, when a query crosses a road: both sides must then scan
// every road, or the times compare different amounts of work.
bool RegisterAll(std::vector<std::unique_ptr<Network>>& networks) {
    for (int side : kSides) {
        // The networks are held by pointer, so they stay in place when the vector grows and the
        // pointer captured by the benchmarks remains valid.
        Network& n = *networks.emplace_back(Build(side));
        Network* p = &n;
        const TesmoEdge query(*n.from, *n.to);
        struct Check {
            const char* what;
            bool failed;
        };
        // All four answers are worked out here, before this network's benchmarks are registered.
        // CanMove is negated because it returns true for a move that is allowed.
        const Check checks[] = {
            {"the new road crosses a road (EdgeIntersection)", n.graph->EdgeIntersection(query)},
            {"the new road crosses a road (plain scan)", PlainScan(n.roads, n.edgeQuery)},
            {"the move is refused (CanMove)", !n.graph->CanMove(*n.moved, n.target)},
            {"the move crosses a road (plain scan)",
             PlainMoveScan(n.roads, n.ownRoads, n.moveQueries)},
        };
        for (const Check& c : checks)
            if (c.failed) {
                std::fprintf(stderr, "error: %s: %s; the queries must cross nothing\n",
                             Name("set-up", n).c_str(), c.what);
                return false;
            }
        benchmark::RegisterBenchmark(
            Name("edge_intersection", n).c_str(),
            [p, query](benchmark::State& s) {
                for (auto _ : s) benchmark::DoNotOptimize(p->graph->EdgeIntersection(query));
            })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(Name("plain_scan_edge", n).c_str(), [p](benchmark::State& s) {
            for (auto _ : s) benchmark::DoNotOptimize(PlainScan(p->roads, p->edgeQuery));
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(Name("can_move", n).c_str(), [p](benchmark::State& s) {
            for (auto _ : s) benchmark::DoNotOptimize(p->graph->CanMove(*p->moved, p->target));
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(Name("plain_scan_move", n).c_str(), [p](benchmark::State& s) {
            for (auto _ : s)
                benchmark::DoNotOptimize(PlainMoveScan(p->roads, p->ownRoads, p->moveQueries));
        })->Unit(benchmark::kMicrosecond);
    }
    return true;
}

class RecordingReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> us;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.iterations <= 0) continue;
            // Seconds over all iterations turned into microseconds for one: 0.2 s over 1,000
            // iterations gives 200.
            const double t = r.real_accumulated_time / static_cast<double>(r.iterations) * 1e6;
            auto [it, fresh] = us.emplace(r.run_name.function_name, t);
            if (!fresh) it->second = std::min(it->second, t);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    korvel::Log::SetConsoleEnabled(false);
    std::vector<std::unique_ptr<Network>> networks;
    // The networks must outlive the run below, since the registered benchmarks point into them. A
    // failed check ends the program before anything is timed.
    if (!RegisterAll(networks)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-32s %12s %12s %10s\n", "test", "graph us", "plain us", "vs plain");
    for (const auto& n : networks) {
        // Each pair names the graph's test and the plain scan that does the same work; the names
        // must match those given at registration.
        for (auto [ours, plain] : {std::pair{"edge_intersection", "plain_scan_edge"},
                                   std::pair{"can_move", "plain_scan_move"}}) {
            auto a = reporter.us.find(Name(ours, *n)), b = reporter.us.find(Name(plain, *n));
            // A benchmark left out by a filter has no entry, and a ratio needs both times.
            if (a == reporter.us.end() || b == reporter.us.end()) continue;
            std::printf("%-32s %12.2f %12.2f %9.3fx\n", Name(ours, *n).c_str(), a->second,
                        b->second, a->second / b->second);
        }
    }
    benchmark::Shutdown();
    return 0;
}
