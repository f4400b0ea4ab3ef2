// City block extraction speed: TesmoMCB.ExtractCells on grid networks of 30 x 30, 100 x 100
// and 300 x 300 nodes, full and with a fifth of the roads removed (seeded), against Boost
// Graph's planar face traversal of the same graphs (the embedding sorted by angle, then the
// traversal with a visitor that collects every face). Prints milliseconds, the ratio to
// Boost, the growth from 100 x 100 to 300 x 300, and checks the block count E - V + C.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/planar_face_traversal.hpp>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/roadgraph/bench_grid.h"
#include "roadgraph/cycle_extraction.h"

namespace {

using korvel::RoadNetwork;
using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS,
                                         boost::property<boost::vertex_index_t, int>,
                                         boost::property<boost::edge_index_t, int>>;
using BoostEdge = boost::graph_traits<BoostGraph>::edge_descriptor;
using EmbeddingStorage = std::vector<std::vector<BoostEdge>>;
using Embedding =
    boost::iterator_property_map<EmbeddingStorage::iterator,
                                 boost::property_map<BoostGraph, boost::vertex_index_t>::type>;

// The growth figures in main ask for the sides 100 and 300 by number, so both must stay in this
// list; without one of them the growth lines are left out.
constexpr int kSides[] = {30, 100, 300};
constexpr float kRemoved[] = {0.0f, 0.2f};

// Node n becomes vertex n, so vertex numbers index the network's nodes and the positions alike.
BoostGraph ToBoost(const RoadNetwork& network) {
    BoostGraph g(network.nodes.size());
    int index = 0;
    // Taking a road just from its lower-numbered end gives one edge for a road listed at both of
    // its nodes. The edge indices then run from 0 without gaps, which the face traversal needs to
    // keep its notes per edge.
    for (int n = 0; n < static_cast<int>(network.nodes.size()); ++n)
        for (int k : network.nodes[n].adjacentNodes)
            if (k > n) boost::add_edge(n, k, index++, g);
    return g;
}

// The traversal calls begin_face before the vertices of a face, so next_vertex can append to the
// last list. Calling next_vertex first would reach into an empty vector.
struct FaceCollector : public boost::planar_face_traversal_visitor {
    std::vector<std::vector<int>> faces;
    void begin_face() { faces.emplace_back(); }
    template <typename Vertex>
    void next_vertex(Vertex v) {
        faces.back().push_back(static_cast<int>(v));
    }
};

// Embedding by angle round each node, then every face.
std::size_t BoostFaces(const BoostGraph& g, const std::vector<korvel::Vector3>& positions) {
    // One list of edges per vertex. The embedding below holds iterators into this storage, so it
    // must stay alive and keep its size until the traversal is over.
    EmbeddingStorage storage(boost::num_vertices(g));
    for (auto [v, end] = boost::vertices(g); v != end; ++v) {
        auto& around = storage[*v];
        for (auto [e, eEnd] = boost::out_edges(*v, g); e != eEnd; ++e) around.push_back(*e);
        const korvel::Vector3 p = positions[*v];
        // Direction of the road from this node to its neighbour in the x-z plane; height plays no
        // part.
        auto angle = [&](const BoostEdge& e) {
            const korvel::Vector3 q = positions[boost::target(e, g)];
            return std::atan2(q.z - p.z, q.x - p.x);
        };
        // Falling angle gives the same turning direction at every node, and the traversal follows
        // faces correctly only with such a consistent order. Neighbours at +x, +z, -x and -z have
        // the angles 0, 90, 180 and -90 degrees and end up as -x, +z, +x, -z.
        std::sort(around.begin(), around.end(),
                  [&](const BoostEdge& a, const BoostEdge& b) { return angle(a) > angle(b); });
    }
    Embedding embedding(storage.begin(), boost::get(boost::vertex_index, g));
    FaceCollector collector;
    boost::planar_face_traversal(g, embedding, collector);
    // The outer face is counted too, so this is more than the number of blocks: the full 30 x 30
    // grid has 1,740 - 900 + 2 = 842 faces but 841 blocks.
    return collector.faces.size();
}

// Registration and the lookup in main both build their keys here, so they match as long as both
// pass the same values. An empty method leaves a leading slash, as in "/30/full".
std::string Name(const char* method, int side, float removed) {
    return std::string(method) + "/" + std::to_string(side) +
           (removed > 0 ? "/fifth_removed" : "/full");
}

// The same grid in the forms the two sides need; index i means the same node in all three members.
struct Input {
    RoadNetwork network;
    BoostGraph boost;
    std::vector<korvel::Vector3> positions;
};

void RegisterAll(std::vector<Input>& inputs) {
    // The benchmarks registered below keep pointers into this vector. Reserving all 3 x 2 = 6
    // places keeps it from reallocating, which would leave those pointers dangling.
    inputs.reserve(std::size(kSides) * std::size(kRemoved));
    for (int side : kSides) {
        for (float removed : kRemoved) {
            Input& in = inputs.emplace_back();
            // The fixed seed leaves out the same roads on every run. With a share of 0 no road is
            // dropped, since the random draws are never below 0.
            in.network = korvel::bench::GridNetwork(side, removed, 7);
            in.boost = ToBoost(in.network);
            for (const auto& n : in.network.nodes) in.positions.push_back(n.position);
            // For the full 30 x 30 grid this is 1,740 - 900 + 1 = 841, or 29 x 29 blocks. The
            // check runs once before any timing, and a mismatch goes to stderr without stopping
            // the registration.
            const int expected = korvel::EulerCycleCount(in.network);
            const korvel::CycleSet found = korvel::FindCycles(in.network);
            if (static_cast<int>(found.cycles.Count()) != expected)
                std::fprintf(stderr, "error: %s: %zu blocks found, E - V + C = %d\n",
                             Name("", side, removed).c_str(), found.cycles.Count(), expected);
            const RoadNetwork* network = &in.network;
            benchmark::RegisterBenchmark(Name("extract_cells", side, removed).c_str(),
                                         [network, expected](benchmark::State& state) {
                                             for (auto _ : state) {
                                                 korvel::CycleSet s = korvel::FindCycles(*network);
                                                 benchmark::DoNotOptimize(s.cycles.Count());
                                             }
                                             state.counters["blocks"] = expected;
                                         })
                ->Unit(benchmark::kMillisecond);
            // The conversion to a Boost graph is done by now and stays out of the time; sorting
            // the embedding and collecting the faces are inside it.
            const Input* input = &in;
            benchmark::RegisterBenchmark(Name("boost_faces", side, removed).c_str(),
                                         [input](benchmark::State& state) {
                                             std::size_t faces = 0;
                                             for (auto _ : state) {
                                                 faces = BoostFaces(input->boost, input->positions);
                                                 benchmark::DoNotOptimize(faces);
                                             }
                                             state.counters["faces"] = static_cast<double>(faces);
                                         })
                ->Unit(benchmark::kMillisecond);
        }
    }
}

// The fastest repetition of each benchmark, milliseconds per iteration.
class RecordingReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> ms;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // Leaves out the aggregate rows, such as mean and median, and runs without iterations,
            // which would divide by zero.
            if (r.run_type != Run::RT_Iteration || r.iterations <= 0) continue;
            // The accumulated time is in seconds over all iterations: 0.5 s over 100 iterations
            // gives 5 ms.
            const double t = r.real_accumulated_time / static_cast<double>(r.iterations) * 1e3;
            auto [it, fresh] = ms.emplace(r.run_name.function_name, t);
            if (!fresh) it->second = std::min(it->second, t);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::vector<Input> inputs;
    RegisterAll(inputs);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // NAN stands for a benchmark that did not run, for instance because a command-line filter left
    // it out.
    auto get = [&](const char* m, int side, float removed) {
        auto it = reporter.ms.find(Name(m, side, removed));
        return it == reporter.ms.end() ? NAN : it->second;
    };
    std::printf("\n%-26s %12s %12s %10s\n", "grid", "ours ms", "boost ms", "vs boost");
    for (int side : kSides) {
        for (float removed : kRemoved) {
            const double ours = get("extract_cells", side, removed);
            const double boost = get("boost_faces", side, removed);
            if (std::isnan(ours)) continue;
            // The + 1 skips the leading slash that the empty method name leaves. A ratio above 1
            // means the extraction took longer than Boost; if just Boost's time is absent, the row
            // still prints with nan.
            std::printf("%-26s %12.3f %12.3f %9.3fx\n", Name("", side, removed).c_str() + 1, ours,
                        boost, ours / boost);
        }
    }
    for (float removed : kRemoved) {
        // The larger grid has 90,000 nodes against 10,000, so a growth near 9 means time in
        // proportion to the size. A missing time makes the quotient NAN, and the line is skipped.
        const double growth =
            get("extract_cells", 300, removed) / get("extract_cells", 100, removed);
        if (!std::isnan(growth))
            std::printf("time(300 x 300) / time(100 x 100)%s: %.2f\n",
                        removed > 0 ? ", a fifth removed" : "", growth);
    }
    benchmark::Shutdown();
    return 0;
}
