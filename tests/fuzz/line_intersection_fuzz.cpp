// The segment crossing test against an exact reference: with coordinates on the hundredths
// grid (integers over 100, as the test rounds them), the reference decides in integers
// whether the segments meet, and where, as an exact fraction. The float test must agree on
// every case the reference does not call a touch or a parallel pair within rounding, and its
// point must lie within the distance float rounding allows of the exact one.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "roadgraph/tesmo_utils.h"
#include "tests/fuzz/fuzz_input.h"

using namespace korvel;

namespace {

using Big = __int128;

struct Exact {
    bool meet = false;
    bool nearEdge =
        false;  // a touch or a near-parallel case that float rounding may decide either way
    double x = 0, z = 0;
    double sine = 0;  // of the angle between the segments: how well the point is determined
};

// Segments a-b and c-d, coordinates in hundredths.
Exact Reference(const long long p[8]) {
    const Big x1 = p[0], z1 = p[1], x2 = p[2], z2 = p[3], x3 = p[4], z3 = p[5], x4 = p[6],
              z4 = p[7];
    const Big ax = x2 - x1, az = z2 - z1, bx = x4 - x3, bz = z4 - z3;
    const Big f = ax * bz - az * bx;  // zero: parallel or collinear, never a meeting
    Exact r;
    // Parallel or collinear: no meeting, but the float test works on hundredths that floats
    // hold only approximately, so an exactly parallel pair may come out either way.
    if (f == 0) {
        r.nearEdge = true;
        return r;
    }
    const Big cx = x3 - x1, cz = z3 - z1;
    const Big t = cx * bz - cz * bx;  // meeting at a + (t / f)(b - a)
    const Big u = cx * az - cz * ax;  // and at c + (u / f)(d - c)
    auto inside = [&](Big n) { return f > 0 ? n >= 0 && n <= f : n <= 0 && n >= f; };
    r.meet = inside(t) && inside(u);
    // Ends touching, or nearly: float arithmetic may decide either way. The float test holds
    // each coordinate to about 8e-4 hundredths (a float near 200 m), so each difference to
    // twice that, and rounds each product to 2^-24 of itself: t, u and f (products of
    // differences, in hundredths squared) can be off by as much as this bound, which for a
    // short segment meeting a long one is far more than a thousandth of f.
    auto magnitude = [](Big v) { return static_cast<double>(v < 0 ? -v : v); };
    auto rounding = [&](Big p, Big q, Big r, Big s) {  // of p * q - r * s
        return 2e-3 * (magnitude(p) + magnitude(q) + magnitude(r) + magnitude(s)) +
               1.2e-7 * (magnitude(p * q) + magnitude(r * s));
    };
    const double bound = std::max({rounding(cx, bz, cz, bx), rounding(cx, az, cz, ax),
                                   rounding(ax, bz, az, bx), magnitude(f) / 1000});
    const Big slack = static_cast<Big>(2 * bound) + 1;
    auto near = [&](Big n) {
        return (n > -slack && n < slack) || (n - f > -slack && n - f < slack);
    };
    const double length =
        std::sqrt(double(ax * ax + az * az)) * std::sqrt(double(bx * bx + bz * bz));
    r.sine = std::fabs(double(f)) / length;
    r.nearEdge = near(t) || near(u) || r.sine < 1e-3;
    r.x = (double(x1) + double(ax) * double(t) / double(f)) / 100.0;
    r.z = (double(z1) + double(az) * double(t) / double(f)) / 100.0;
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Bytes in(data, size);
    long long p[8];
    for (long long& v : p) v = in.Small(20000);  // -200.00 .. 200.00 metres
    const Vector3 a{p[0] / 100.0f, 7, p[1] / 100.0f}, b{p[2] / 100.0f, 0, p[3] / 100.0f};
    const Vector3 c{p[4] / 100.0f, 0, p[5] / 100.0f}, d{p[6] / 100.0f, 0, p[7] / 100.0f};
    Vector3 at{0, 42, 0};
    const bool meet = TesmoUtils::LineIntersection(a, b, c, d, at);
    const Exact exact = Reference(p);
    if (at.y != 42) __builtin_trap();  // y is left alone
    if (!exact.nearEdge && meet != exact.meet) {
        std::fprintf(stderr,
                     "(%lld %lld)-(%lld %lld) x (%lld %lld)-(%lld %lld) hundredths: test says %d, "
                     "exact %d\n",
                     p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], meet, exact.meet);
        __builtin_trap();
    }
    if (meet && exact.meet && !exact.nearEdge) {
        // Floats hold these coordinates to about 1.2e-5 m; a shallow crossing magnifies that by
        // 1 / sine along the segments.
        const double tolerance = 0.005 + 5e-5 / exact.sine;
        if (std::fabs(at.x - exact.x) > tolerance || std::fabs(at.z - exact.z) > tolerance) {
            std::fprintf(stderr,
                         "(%lld %lld)-(%lld %lld) x (%lld %lld)-(%lld %lld) hundredths: at (%.4f "
                         "%.4f), exact (%.4f %.4f)\n",
                         p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], at.x, at.z, exact.x,
                         exact.z);
            __builtin_trap();
        }
    }
    return 0;
}
