// Roof triangulation speed: EarClipper::Triangulate against CGAL's constrained Delaunay
// triangulation of the same lot-sized polygons (4 to 32 corners, convex and star-shaped),
// in one run; prints the time ratio per polygon after the usual benchmark table.
// "cgal_cdt" builds the triangulation with the outline as constraint; "cgal_cdt_inside" also
// collects the faces inside the outline, which is the job the clipper does.
#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <list>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "designer/geometry/ear_clipper.h"

namespace {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Vb = CGAL::Triangulation_vertex_base_2<K>;
using Fb =
    CGAL::Triangulation_face_base_with_info_2<int, K,
                                              CGAL::Constrained_triangulation_face_base_2<K>>;
using Tds = CGAL::Triangulation_data_structure_2<Vb, Fb>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<K, Tds>;

constexpr int kSizes[] = {4, 6, 8, 16, 32};

// A lot-sized outline (radius about 20 m, far from the origin like a city block), listed
// counter-clockwise as the roof polygon reaches the clipper. Star outlines alternate two radii,
// so every second corner is reflex once there are six or more.
std::vector<korvel::Vector2z> Outline(int n, bool star) {
    std::vector<korvel::Vector2z> p;
    for (int i = 0; i < n; ++i) {
        double a = 2 * std::numbers::pi * i / n + 0.05 * std::sin(3.0 * i);  // a little irregular
        double r = 20 * (star && i % 2 ? 0.55 : 1.0);
        p.emplace_back(static_cast<float>(1200 + r * std::cos(a)),
                       static_cast<float>(-800 + r * std::sin(a)));
    }
    return p;
}

void BuildCdt(Cdt& cdt, const std::vector<K::Point_2>& points) {
    cdt.insert_constraint(points.begin(), points.end(), true);
}

// Faces inside the outline: flood from the infinite face, crossing a constraint flips sides.
int CountInsideFaces(Cdt& cdt) {
    for (auto f = cdt.all_faces_begin(); f != cdt.all_faces_end(); ++f) f->info() = -1;
    std::list<Cdt::Face_handle> queue = {cdt.infinite_face()};
    cdt.infinite_face()->info() = 0;
    int inside = 0;
    while (!queue.empty()) {
        Cdt::Face_handle f = queue.front();
        queue.pop_front();
        if (f->info() % 2 == 1) ++inside;
        for (int i = 0; i < 3; ++i) {
            Cdt::Face_handle g = f->neighbor(i);
            if (g->info() != -1) continue;
            g->info() = f->info() + (cdt.is_constrained({f, i}) ? 1 : 0);
            queue.push_back(g);
        }
    }
    return inside;
}

std::string Name(const char* method, bool star, int n) {
    return std::string(method) + (star ? "/star/" : "/convex/") + std::to_string(n);
}

void RegisterAll() {
    for (bool star : {false, true}) {
        for (int n : kSizes) {
            auto outline = Outline(n, star);
            std::vector<K::Point_2> points;
            for (auto q : outline) points.emplace_back(q.x, q.z);

            benchmark::RegisterBenchmark(
                Name("ear_clipper", star, n).c_str(), [outline](benchmark::State& state) {
                    for (auto _ : state) {
                        auto tri = korvel::EarClipper::Triangulate(outline);
                        benchmark::DoNotOptimize(tri.data());
                    }
                });
            benchmark::RegisterBenchmark(Name("cgal_cdt", star, n).c_str(),
                                         [points](benchmark::State& state) {
                                             for (auto _ : state) {
                                                 Cdt cdt;
                                                 BuildCdt(cdt, points);
                                                 benchmark::DoNotOptimize(cdt.number_of_faces());
                                             }
                                         });
            benchmark::RegisterBenchmark(Name("cgal_cdt_inside", star, n).c_str(),
                                         [points](benchmark::State& state) {
                                             for (auto _ : state) {
                                                 Cdt cdt;
                                                 BuildCdt(cdt, points);
                                                 benchmark::DoNotOptimize(CountInsideFaces(cdt));
                                             }
                                         });
            // Both must fill the polygon with the same number of triangles.
            Cdt check;
            BuildCdt(check, points);
            int ours = static_cast<int>(korvel::EarClipper::Triangulate(outline).size() / 3);
            if (CountInsideFaces(check) != n - 2 || ours != n - 2)
                std::fprintf(stderr, "warning: %s: clipper %d, CGAL %d triangles\n",
                             Name("", star, n).c_str(), ours, CountInsideFaces(check));
        }
    }
}

// Keeps each benchmark's time per iteration (ns) for the ratio table: the fastest of its
// repetitions (--benchmark_repetitions), which is the least disturbed by other load.
class RecordingReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> ns;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.iterations <= 0) continue;
            const double t = r.real_accumulated_time / static_cast<double>(r.iterations) * 1e9;
            auto [it, fresh] = ns.emplace(r.run_name.function_name, t);
            if (!fresh) it->second = std::min(it->second, t);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RegisterAll();
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-14s %12s %12s %12s %10s %10s\n", "polygon", "clipper ns", "cdt ns",
                "cdt+in ns", "vs cdt", "vs cdt+in");
    for (bool star : {false, true}) {
        for (int n : kSizes) {
            auto get = [&](const char* m) {
                auto it = reporter.ns.find(Name(m, star, n));
                return it == reporter.ns.end() ? NAN : it->second;
            };
            double ours = get("ear_clipper"), cdt = get("cgal_cdt"),
                   inside = get("cgal_cdt_inside");
            if (std::isnan(ours)) continue;  // filtered out
            std::printf("%-14s %12.0f %12.0f %12.0f %9.3fx %9.3fx\n", Name("", star, n).c_str() + 1,
                        ours, cdt, inside, ours / cdt, ours / inside);
        }
    }
    benchmark::Shutdown();
    return 0;
}
