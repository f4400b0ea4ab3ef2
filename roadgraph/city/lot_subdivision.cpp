/*
 * Divides a block into building lots by repeated halving. Split fits the tightest rectangle around
 * a part, cuts across its longer side with Slab and recurses until the part is small enough; Emit
 * then keeps those parts that touch the block's outline. Random numbers are drawn in a fixed order
 * from the caller's stream, so the order of draws is part of the result: moving one changes the
 * lots that follow.
 */
#include "roadgraph/city/lot_subdivision.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "roadgraph/city/clipper_paths.h"

namespace korvel {

namespace {

constexpr int kMaxSplitDepth = 24;           // a safety bound; halving ends far sooner
constexpr float kRoadSideTolerance = 0.01f;  // metres: an edge this close lies on the block edge
constexpr float kMinRoadSide = 1.0f;         // metres of frontage a lot needs to count as reached

// The rectangle around a polygon aligned with its edge that gives the least area.
struct Frame {
    Vector2z along;  // unit, the longer side
    Vector2z across;
    float minAlong = 0, maxAlong = 0, minAcross = 0, maxAcross = 0;
    float Length() const { return maxAlong - minAlong; }
    float Width() const { return maxAcross - minAcross; }
};

float Dot2(Vector2z a, Vector2z b) {
    return a.x * b.x + a.z * b.z;
}

Frame Project(const PlanPolygon& polygon, Vector2z along) {
    Frame f;
    f.along = along;
    // A quarter turn to the left: along (1, 0) gives across (0, 1).
    f.across = {-along.z, along.x};
    f.minAlong = f.minAcross = std::numeric_limits<float>::infinity();
    f.maxAlong = f.maxAcross = -std::numeric_limits<float>::infinity();
    for (Vector2z p : polygon) {
        const float a = Dot2(p, f.along), c = Dot2(p, f.across);
        f.minAlong = std::min(f.minAlong, a);
        f.maxAlong = std::max(f.maxAlong, a);
        f.minAcross = std::min(f.minAcross, c);
        f.maxAcross = std::max(f.maxAcross, c);
    }
    return f;
}

// Tries the direction of each edge in turn; edges under 0.1 mm are passed over because their
// direction is unreliable.
Frame BestFrame(const PlanPolygon& polygon) {
    Frame best = Project(polygon, {1, 0});
    float bestArea = std::numeric_limits<float>::infinity();
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2z d = polygon[(i + 1) % n] - polygon[i];
        const float len = std::hypot(d.x, d.z);
        if (len < 1e-4f) continue;
        Frame f = Project(polygon, {d.x / len, d.z / len});
        // Turned so that Length is the longer side, the one Split cuts.
        if (f.Width() > f.Length()) f = Project(polygon, f.across);
        const float area = f.Length() * f.Width();
        // Strictly less, so on a tie the earliest edge wins.
        if (area < bestArea) {
            bestArea = area;
            best = f;
        }
    }
    return best;
}

// The part of polygon between along = from and along = to.
std::vector<PlanPolygon> Slab(const PlanPolygon& polygon, const Frame& f, float from, float to) {
    // One metre beyond the part on both sides, so that only the ends at from and to can cut it.
    const float lo = f.minAcross - 1, hi = f.maxAcross + 1;
    auto at = [&](float a, float c) {
        return Vector2z{f.along.x * a + f.across.x * c, f.along.z * a + f.across.z * c};
    };
    const Vector2z rect[4] = {at(from, lo), at(to, lo), at(to, hi), at(from, hi)};
    ClipperLib::Clipper clipper;
    clipper.AddPath(ClipperPaths::ToPath(polygon), ClipperLib::ptSubject, true);
    clipper.AddPath(ClipperPaths::ToPath(rect), ClipperLib::ptClip, true);
    ClipperLib::Paths out;
    clipper.Execute(ClipperLib::ctIntersection, out, ClipperLib::pftNonZero,
                    ClipperLib::pftNonZero);
    // In grid units, so corners closer than about 2 mm are merged. Otherwise repeated cuts would
    // gather slivers.
    ClipperLib::CleanPolygons(out, 2.0);
    // A part that is not convex can fall into several pieces, hence a list.
    return ClipperPaths::Outers(out, 1e-3);
}

bool OnOutline(Vector2z p, const PlanPolygon& outline) {
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i)
        if (DistanceToSegment(p, outline[i], outline[(i + 1) % n]) <= kRoadSideTolerance)
            return true;
    return false;
}

// Holds references to its caller's objects, so it is good only within one SubdivideLots call.
struct Splitter {
    const PlanPolygon& block;
    const LotRules& rules;
    CityRandom& random;
    std::vector<PlannedLot>& lots;
    float minLotArea;

    void Emit(PlanPolygon print) {
        if (PolygonArea(print) < minLotArea) return;
        PlannedLot lot;
        float longest = 0;
        const std::size_t n = print.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Vector2z a = print[i], b = print[(i + 1) % n];
            const Vector2z mid = Vector2z::Lerp(a, b, 0.5f);
            // The midpoint is tested as well because a cut edge can join two outline points across
            // a notch in the block.
            if (!OnOutline(a, block) || !OnOutline(b, block) || !OnOutline(mid, block)) continue;
            const Vector2z d = b - a;
            const float len = std::hypot(d.x, d.z);
            if (len < kMinRoadSide) continue;
            lot.roadSides.emplace_back(a, b);
            if (len > longest) {
                longest = len;
                // With the inside towards +z, the edge from (0, 0) to (10, 0) gives (0, -1). The
                // longest road side decides the front.
                lot.front = {d.z / len, -d.x / len};  // right of a counter-clockwise edge: out
            }
        }
        // Parts with no road side are dropped, so the middle of a deep block may hold no lots.
        if (lot.roadSides.empty()) return;
        lot.print = std::move(print);
        lots.push_back(std::move(lot));
    }

    void Split(PlanPolygon part, int depth) {
        if (part.size() < 3) return;
        const Frame f = BestFrame(part);
        // Drawn afresh for each part, before the test for stopping, so even a part that is not cut
        // takes its turn in the stream.
        const float frontage =
            static_cast<float>(random.Range(rules.minFrontage, rules.maxFrontage));
        const float minPart = std::max(rules.minFrontage * 0.5f, rules.snapSize);
        const bool tooBig = f.Length() > rules.maxDepth || f.Width() > frontage;
        // A part too short for two pieces of minPart is kept whole even when too big: a
        // minFrontage of 12 with a snap of 1 leaves anything under 12 m uncut.
        if (!tooBig || f.Length() < 2 * minPart || depth >= kMaxSplitDepth) {
            Emit(std::move(part));
            return;
        }
        // Deviance 0 cuts in the middle, and 1 anywhere from 20 to 80 percent. At 0.5, a 100 m
        // part is cut between 35 and 65 m.
        float cut =
            f.Length() * static_cast<float>(0.5 + 0.3 * rules.deviance * (2 * random.Unit() - 1));
        // A cut at 37.4 with a snap of 5 moves to 35. The length test also keeps the clamp's lower
        // bound from passing its upper one.
        if (rules.snapSize > 0.01f && f.Length() >= 2 * rules.snapSize)
            cut = std::clamp(std::round(cut / rules.snapSize) * rules.snapSize, rules.snapSize,
                             f.Length() - rules.snapSize);
        const float at = f.minAlong + cut;
        // The first side is divided completely before the second begins. part is still needed for
        // the second Slab, so it is not moved.
        for (PlanPolygon& p : Slab(part, f, f.minAlong - 1, at)) Split(std::move(p), depth + 1);
        for (PlanPolygon& p : Slab(part, f, at, f.maxAlong + 1)) Split(std::move(p), depth + 1);
    }
};

bool Usable(float v) {
    return std::isfinite(v) && v > 0 && v <= kMaxPlanCoordinate;
}

}  // namespace

std::vector<PlannedLot> SubdivideLots(const PlanPolygon& piece, const LotRules& rules,
                                      CityRandom& random) {
    std::vector<PlannedLot> lots;
    // Unusable input gives no lots and draws nothing from random.
    if (piece.size() < 3 || !IsUsablePolygon(piece) || !Usable(rules.minFrontage) ||
        !Usable(rules.maxFrontage) || !Usable(rules.maxDepth) || !std::isfinite(rules.snapSize))
        return lots;
    LotRules checked = rules;
    checked.maxFrontage = std::max(rules.maxFrontage, rules.minFrontage);
    // A negative snap becomes 0, which turns snapping off.
    checked.snapSize = std::clamp(rules.snapSize, 0.0f, rules.minFrontage);
    checked.deviance =
        std::isfinite(rules.deviance) ? std::clamp(rules.deviance, 0.0f, 1.0f) : 0.5f;
    PlanPolygon start = piece;
    // Emit's outward front relies on counter-clockwise order, so a clockwise piece is reversed
    // first.
    if (SignedArea2(start) < 0) std::reverse(start.begin(), start.end());
    // The last value is the least lot area, a quarter of minFrontage squared: 25 square metres for
    // a frontage of 10.
    Splitter splitter{start, checked, random, lots,
                      0.25f * checked.minFrontage * checked.minFrontage};
    splitter.Split(start, 0);
    return lots;
}

}  // namespace korvel
