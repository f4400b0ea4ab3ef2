// Ear clipping on random and degenerate polygons (repeated points, collinear runs, either
// winding, huge and NaN coordinates): indices in range, at most n - 2 triangles, never a crash.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "designer/geometry/ear_clipper.h"
#include "tests/fuzz/fuzz_input.h"

using namespace korvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Bytes in(data, size);
    const bool raw = in.Take<std::uint8_t>() & 1;  // raw floats, or points on a small grid
    std::vector<Vector2z> points;
    while (!in.empty() && points.size() < 64) {
        if (raw)
            points.emplace_back(in.Take<float>(), in.Take<float>());
        else
            points.emplace_back(static_cast<float>(in.Small(8)), static_cast<float>(in.Small(8)));
    }
    const std::vector<int> triangles = EarClipper::Triangulate(points);
    if (triangles.size() % 3 != 0) __builtin_trap();
    if (points.size() >= 3 && triangles.size() / 3 > points.size() - 2) __builtin_trap();
    for (int i : triangles)
        if (i < 0 || static_cast<std::size_t>(i) >= points.size()) __builtin_trap();
    return 0;
}
