#include "roadgraph/city/block_inset.h"

#include <algorithm>
#include <cmath>

#include "roadgraph/city/clipper_paths.h"

namespace korvel {

namespace {

using ClipperLib::Path;
using ClipperLib::Paths;

// Consecutive repeats (and a last point equal to the first) removed.
PlanPolygon WithoutRepeats(std::span<const Vector2z> cycle) {
    PlanPolygon out;
    for (Vector2z p : cycle)
        if (out.empty() || !(out.back() == p)) out.push_back(p);
    while (out.size() > 1 && out.back() == out.front()) out.pop_back();
    return out;
}

int DistinctCount(PlanPolygon points) {
    std::sort(points.begin(), points.end(),
              [](Vector2z a, Vector2z b) { return a.x != b.x ? a.x < b.x : a.z < b.z; });
    return static_cast<int>(std::unique(points.begin(), points.end()) - points.begin());
}

// A proper crossing of two roads of the cycle: their interiors meet at a single point that
// is no node of either. Roads running out and back along a cul-de-sac overlap, and blocks
// touching at a node share it: neither is a crossing.
bool RoadsCross(const PlanPolygon& ring) {
    const std::size_t n = ring.size();
    auto cross = [](Vector2z o, Vector2z a, Vector2z b) {
        const double v = (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.z) - o.z) -
                         (static_cast<double>(a.z) - o.z) * (static_cast<double>(b.x) - o.x);
        return (v > 0) - (v < 0);
    };
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2z a = ring[i], b = ring[(i + 1) % n];
        for (std::size_t j = i + 1; j < n; ++j) {
            const Vector2z c = ring[j], d = ring[(j + 1) % n];
            if (cross(a, b, c) * cross(a, b, d) < 0 && cross(c, d, a) * cross(c, d, b) < 0)
                return true;
        }
    }
    return false;
}

}  // namespace

const char* BlockRefusalText(BlockRefusal refusal) {
    switch (refusal) {
        case BlockRefusal::kNone:
            return "none";
        case BlockRefusal::kTooFewPoints:
            return "fewer than three distinct nodes";
        case BlockRefusal::kNotFinite:
            return "a node position is not a usable number";
        case BlockRefusal::kNoArea:
            return "the nodes enclose no area";
        case BlockRefusal::kCrossing:
            return "two roads of the block cross";
        case BlockRefusal::kNothingLeft:
            return "the roads cover the whole block";
    }
    return "unknown";
}

BlockInset InsetBlock(std::span<const Vector2z> cycle, float roadWidth) {
    BlockInset result;
    if (!IsUsablePolygon(cycle) || !std::isfinite(roadWidth) ||
        std::fabs(roadWidth) > kMaxPlanCoordinate) {
        result.refusal = BlockRefusal::kNotFinite;
        return result;
    }
    const PlanPolygon ring = WithoutRepeats(cycle);
    if (DistinctCount(ring) < 3) {
        result.refusal = BlockRefusal::kTooFewPoints;
        return result;
    }
    if (RoadsCross(ring)) {
        result.refusal = BlockRefusal::kCrossing;
        return result;
    }
    // The enclosed area: non-zero winding keeps the face of a walk that goes round another
    // block touching it at a corner (the inner loop winds the other way and cancels) and
    // drops the zero-width spikes of cul-de-sacs.
    Paths area;
    ClipperLib::SimplifyPolygon(ClipperPaths::ToPath(ring), area, ClipperLib::pftNonZero);
    if (ClipperPaths::AreaOf(area) < kMinBlockPieceArea * 1e-3) {
        result.refusal = BlockRefusal::kNoArea;
        return result;
    }
    // Every road of the cycle, cul-de-sacs included, as a band of the road's width. Square
    // ends reach half a width past each node, so a reflex corner of the block is cut square
    // like a mitred offset instead of leaving a spike at the node.
    Paths roads;
    const float half = std::max(roadWidth, 0.0f) * 0.5f;
    if (half > 0) {
        ClipperLib::ClipperOffset offset;
        const std::size_t n = ring.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Vector2z seg[2] = {ring[i], ring[(i + 1) % n]};
            offset.AddPath(ClipperPaths::ToPath(seg), ClipperLib::jtSquare,
                           ClipperLib::etOpenSquare);
        }
        offset.Execute(roads, half * ClipperPaths::kScale);
    }
    ClipperLib::Clipper clipper;
    clipper.AddPaths(area, ClipperLib::ptSubject, true);
    clipper.AddPaths(roads, ClipperLib::ptClip, true);
    Paths left;
    clipper.Execute(ClipperLib::ctDifference, left, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    ClipperLib::CleanPolygons(left, 2.0);  // drop points closer than 2 mm to a neighbour
    result.pieces = ClipperPaths::Outers(left, kMinBlockPieceArea);
    if (result.pieces.empty()) result.refusal = BlockRefusal::kNothingLeft;
    return result;
}

BlockInset InsetBlock(std::span<const Vector3> cycle, float roadWidth) {
    PlanPolygon plan;
    plan.reserve(cycle.size());
    for (Vector3 p : cycle) {
        // Heights feed the lots and buildings: an unusable one refuses the block as well.
        if (!std::isfinite(p.y) || std::fabs(p.y) > kMaxPlanCoordinate) {
            BlockInset refused;
            refused.refusal = BlockRefusal::kNotFinite;
            return refused;
        }
        plan.emplace_back(p.x, p.z);
    }
    return InsetBlock(plan, roadWidth);
}

}  // namespace korvel
