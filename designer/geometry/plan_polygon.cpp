/*
 * Measures and checks ground-plan outlines. An outline is a list of points whose last point joins
 * the first, so edge walks wrap the next index with the list size. The self-contact test builds on
 * the sign of a cross product, while area and distance are computed directly. Nothing here keeps
 * state or changes its input.
 */
#include "designer/geometry/plan_polygon.h"

#include <algorithm>
#include <cmath>

namespace korvel {

namespace {

// Positive when b lies left of the line o to a (x right, z up), 0 when all three are in line.
// Widening before subtracting avoids float rounding.
double Cross(Vector2z o, Vector2z a, Vector2z b) {
    return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.z) - o.z) -
           (static_cast<double>(a.z) - o.z) * (static_cast<double>(b.x) - o.x);
}

int Sign(double v) {
    return (v > 0) - (v < 0);
}

// Compares against the bounding box only, so p must already be known to lie on the line through a
// and b.
bool OnSegment(Vector2z p, Vector2z a, Vector2z b) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.z, b.z) <= p.z &&
           p.z <= std::max(a.z, b.z);
}

// Closed segments a-b and c-d share at least one point.
bool SegmentsMeet(Vector2z a, Vector2z b, Vector2z c, Vector2z d) {
    const int d1 = Sign(Cross(c, d, a)), d2 = Sign(Cross(c, d, b));
    const int d3 = Sign(Cross(a, b, c)), d4 = Sign(Cross(a, b, d));
    // Opposite signs on both lines mean a true crossing. A zero sign puts an endpoint on the other
    // line, and the box test then decides.
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    return (d1 == 0 && OnSegment(a, c, d)) || (d2 == 0 && OnSegment(b, c, d)) ||
           (d3 == 0 && OnSegment(c, a, b)) || (d4 == 0 && OnSegment(d, a, b));
}

}  // namespace

double SignedArea2(std::span<const Vector2z> polygon) {
    double sum = 0;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2z p = polygon[i];
        const Vector2z q = polygon[(i + 1) % n];
        sum += static_cast<double>(p.x) * q.z - static_cast<double>(q.x) * p.z;
    }
    return sum;
}

bool IsUsablePolygon(std::span<const Vector2z> polygon) {
    return std::all_of(polygon.begin(), polygon.end(), [](Vector2z p) {
        return std::isfinite(p.x) && std::isfinite(p.z) && std::fabs(p.x) <= kMaxPlanCoordinate &&
               std::fabs(p.z) <= kMaxPlanCoordinate;
    });
}

bool TouchesItself(std::span<const Vector2z> polygon) {
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (polygon[i] == polygon[j]) return true;
    // With three points every pair of edges is neighbouring.
    if (n < 4) return false;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2z a = polygon[i], b = polygon[(i + 1) % n];
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // the closing edge neighbours the first
            if (SegmentsMeet(a, b, polygon[j], polygon[(j + 1) % n])) return true;
        }
    }
    return false;
}

float DistanceToSegment(Vector2z p, Vector2z a, Vector2z b) {
    const double abx = b.x - a.x, abz = b.z - a.z;
    const double len2 = abx * abx + abz * abz;
    // A segment of zero length gives t = 0, so the distance to a.
    double t = len2 > 0 ? ((p.x - a.x) * abx + (p.z - a.z) * abz) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double dx = a.x + t * abx - p.x, dz = a.z + t * abz - p.z;
    return static_cast<float>(std::sqrt(dx * dx + dz * dz));
}

}  // namespace korvel
