/*
 * Checks EarClipper::Triangulate in two ways. Hand-made polygons have to give exact index lists,
 * or clockwise triangles whose areas add up to the polygon's, and degenerate input still has to
 * end with usable indices. Random lists and rings are then compared index for index with
 * ReferenceTriangulate, so the order of the triangles counts as well as their shape. The area
 * checks take counter-clockwise input and get clockwise triangles back, which is why they subtract
 * the signed areas.
 */
#include "designer/geometry/ear_clipper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

using namespace korvel;

namespace {

// Signed area of triangle i, positive when counter-clockwise in the (x, z) plan.
float SignedArea(const std::vector<Vector2z>& p, const std::vector<int>& tri, size_t t) {
    Vector2z a = p[tri[3 * t]], b = p[tri[3 * t + 1]], c = p[tri[3 * t + 2]];
    return ((b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x)) / 2;
}

// Shoelace sum; the modulo closes the outline from the last point to the first. Counter-clockwise
// is positive: the unit square sums to 0 + 1 + 1 + 0 = 2, giving an area of 1.
float PolygonArea(const std::vector<Vector2z>& p) {
    float sum = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vector2z& a = p[i];
        const Vector2z& b = p[(i + 1) % p.size()];
        sum += a.x * b.z - b.x * a.z;
    }
    return sum / 2;
}

// The clipping rule written out plainly, one remaining-list scan per test, to hold the
// optimised clipper to exactly the same triangles.
std::vector<int> ReferenceTriangulate(const std::vector<Vector2z>& p) {
    if (p.size() < 3) return {};
    auto sign = [](Vector2z a, Vector2z b, Vector2z c) {
        return (a.x - c.x) * (b.z - c.z) - (b.x - c.x) * (a.z - c.z);
    };
    // Only the side matters here. A NaN fails both comparisons and so counts as 0.
    auto turn = [](Vector2z a, Vector2z b, Vector2z o) {
        float v = (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
        return v > 0 ? 1 : (v < 0 ? -1 : 0);
    };
    std::vector<int> rem(p.size()), out;
    for (size_t i = 0; i < p.size(); ++i) rem[i] = static_cast<int>(i);
    // Each round searches again from the start of the list and removes one corner, so the first
    // ear found fixes the order of the output.
    while (rem.size() >= 4) {
        bool found = false;
        for (size_t j = 0; j < rem.size() && !found; ++j) {
            int a = rem[j], b = rem[(j + 1) % rem.size()], c = rem[(j + 2) % rem.size()];
            // A corner that coincides with a neighbour may go whatever its turn, and a straight
            // corner (0) also passes. The negated >= makes a NaN result fail, where a plain < 0
            // would let it through.
            if (!(p[b] == p[a] || p[b] == p[c]) && !(sign(p[a], p[b], p[c]) >= 0)) continue;
            bool blocked = false;
            for (int k : rem) {
                if (k == a || k == b || k == c) continue;
                int s1 = turn(p[a], p[b], p[k]), s2 = turn(p[b], p[c], p[k]),
                    s3 = turn(p[c], p[a], p[k]);
                // Equal signs mean the point is strictly inside; on an edge of a triangle with
                // area, one sign is 0 and the others are not. Three zeros block too, which covers
                // points collinear with a flat triangle and remaining NaN points.
                if (s1 == s2 && s2 == s3) blocked = true;
            }
            if (blocked) continue;
            out.insert(out.end(), {a, b, c});
            // Removes the middle corner b, whose index wraps to 0 when a is the last entry. The
            // scan has to stop here because the positions after it have shifted.
            rem.erase(rem.begin() + static_cast<long>((j + 1) % rem.size()));
            found = true;
        }
        // Without an ear the loop would never end. Four or more corners are then left, but only
        // the first three become a triangle.
        if (!found) break;
    }
    out.insert(out.end(), {rem[0], rem[1], rem[2]});
    // Reversing the flat list flips the winding as well as the order of the triangles.
    std::reverse(out.begin(), out.end());
    return out;
}

// n corners on a circle, every second one pulled in when `star`.
std::vector<Vector2z> Ring(int n, bool star) {
    std::vector<Vector2z> p;
    for (int i = 0; i < n; ++i) {
        float a = 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(n);
        // With an odd n two outer corners meet at the seam: for n = 5 they are corners 4 and 0.
        float r = star && i % 2 ? 6.0f : 10.0f;
        p.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return p;
}

bool IndicesInRange(const std::vector<int>& tri, size_t n) {
    for (int i : tri)
        if (i < 0 || static_cast<size_t>(i) >= n) return false;
    return tri.size() % 3 == 0;
}

}  // namespace

TEST(EarClipper, FewerThanThreePointsGiveNoTriangles) {
    EXPECT_TRUE(EarClipper::Triangulate({}).empty());
    std::vector<Vector2z> two = {{0, 0}, {1, 0}};
    EXPECT_TRUE(EarClipper::Triangulate(two).empty());
}

TEST(EarClipper, CounterClockwiseSquareComesOutClockwiseInReverseOrder) {
    std::vector<Vector2z> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Clipping corner 1 gives 0,1,2 and leaves 0,2,3; the whole list read backwards is the
    // expected result.
    EXPECT_EQ(EarClipper::Triangulate(square), (std::vector<int>{3, 2, 0, 2, 1, 0}));
    std::vector<Vector2z> triangle = {{0, 0}, {1, 0}, {0, 1}};
    EXPECT_EQ(EarClipper::Triangulate(triangle), (std::vector<int>{2, 1, 0}));
}

TEST(EarClipper, ConcavePolygonsAreCoveredByClockwiseTriangles) {
    struct Case {
        const char* name;
        std::vector<Vector2z> points;
    };
    const Case cases[] = {
        {"L", {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}}},
        // The first corner is reflex, so the search has to move past it.
        {"reflex first", {{5, 5}, {5, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 5}}},
        {"comb",
         {{0, 0},
          {9, 0},
          {9, 6},
          {8, 6},
          {8, 1},
          {5, 1},
          {5, 6},
          {4, 6},
          {4, 1},
          {1, 1},
          {1, 6},
          {0, 6}}},
        {"star", {{0, -10}, {2, -2}, {10, 0}, {2, 2}, {0, 10}, {-2, 2}, {-10, 0}, {-2, -2}}},
        {"collinear corners", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {5, 10}, {0, 10}}},
        {"ring of 100", Ring(100, false)},
        {"star of 70", Ring(70, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> tri = EarClipper::Triangulate(c.points);
        // Has to be fatal, since SignedArea uses these indices to read the points.
        ASSERT_TRUE(IndicesInRange(tri, c.points.size()));
        ASSERT_EQ(tri.size(), 3 * (c.points.size() - 2));
        float covered = 0;
        for (size_t t = 0; t < tri.size() / 3; ++t) {
            float a = SignedArea(c.points, tri, t);
            // Zero is allowed because straight corners can give flat triangles.
            EXPECT_LE(a, 0) << "triangle " << t;
            covered -= a;
        }
        EXPECT_NEAR(covered, PolygonArea(c.points), 1e-3f);
    }
}

TEST(EarClipper, ClockwisePolygonEndsWithItsFirstThreePoints) {
    std::vector<Vector2z> square = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Each corner turns the wrong way for an ear, so the square is left half covered by a single
    // triangle.
    EXPECT_EQ(EarClipper::Triangulate(square), (std::vector<int>{2, 1, 0}));
}

TEST(EarClipper, DegeneratePolygonsTerminateWithIndicesInRange) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<Vector2z> points;
    };
    const Case cases[] = {
        {"all collinear", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {"all one point", {{2, 2}, {2, 2}, {2, 2}, {2, 2}}},
        {"duplicates", {{0, 0}, {0, 0}, {10, 0}, {10, 10}, {10, 10}, {0, 10}}},
        {"bow tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}},
        {"self-touching", {{0, 0}, {5, 0}, {5, 5}, {10, 5}, {10, 10}, {5, 10}, {5, 5}, {0, 5}}},
        {"NaN point", {{0, 0}, {10, 0}, {nan, 5}, {10, 10}, {0, 10}}},
        {"all NaN", {{nan, nan}, {nan, nan}, {nan, nan}, {nan, nan}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> tri = EarClipper::Triangulate(c.points);
        EXPECT_TRUE(IndicesInRange(tri, c.points.size()));
        // At least the closing triangle is produced, and at most n - 2 of them when each clip
        // succeeds.
        EXPECT_GE(tri.size(), 3u);
        EXPECT_LE(tri.size(), 3 * (c.points.size() - 2));
    }
}

TEST(EarClipper, DuplicatePointsStillCoverTheWholePolygon) {
    std::vector<Vector2z> p = {{0, 0}, {0, 0}, {10, 0}, {10, 10}, {10, 10}, {0, 10}};
    std::vector<int> tri = EarClipper::Triangulate(p);
    // Six points give 6 - 2 = 4 triangles. By the reference rule two are flat, one for each
    // repeated point, and the other two cover 50 each.
    ASSERT_EQ(tri.size(), 12u);
    float covered = 0;
    for (size_t t = 0; t < 4; ++t) covered -= SignedArea(p, tri, t);
    EXPECT_NEAR(covered, 100, 1e-3f);
}

TEST(EarClipper, MatchesThePlainClippingRuleOnRandomPointLists) {
    // Small integer grids give many collinear, duplicate and crossing corners; some get a NaN.
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        // Lists of 3 to 72 points on grids 2 to 13 wide; on the narrowest grid only four distinct
        // positions exist, so repeats are certain in longer lists.
        const int n = 3 + static_cast<int>(rng() % 70);
        const int grid = 2 + static_cast<int>(rng() % 12);
        std::vector<Vector2z> p;
        for (int i = 0; i < n; ++i)
            p.emplace_back(static_cast<float>(rng() % grid), static_cast<float>(rng() % grid));
        if (round % 10 == 0) p[rng() % n].x = std::numeric_limits<float>::quiet_NaN();
        ASSERT_EQ(EarClipper::Triangulate(p), ReferenceTriangulate(p)) << "round " << round;
    }
    for (int n : {5, 8, 63, 64, 65, 129}) {
        for (bool star : {false, true}) {
            auto p = Ring(n, star);
            EXPECT_EQ(EarClipper::Triangulate(p), ReferenceTriangulate(p)) << n;
        }
    }
}
