// The buildable ground of a city block: the polygon of a road cycle (its nodes' positions in
// order) with the roads taken off, half the road width on each side of every road of the
// cycle. A cycle may run out along a cul-de-sac and back or pass one node twice (a block
// around another touching it at a corner); the area it encloses is what counts, so those
// blocks inset correctly. The result may fall into several pieces where the block is
// narrower than a road.
#pragma once

#include <span>
#include <vector>

#include "designer/geometry/plan_polygon.h"
#include "engine/math/vector3.h"

namespace korvel {

enum class BlockRefusal {
    kNone,
    kTooFewPoints,  // fewer than three distinct positions
    kNotFinite,     // a NaN, an infinity or a position beyond kMaxPlanCoordinate
    kNoArea,        // the positions are collinear or enclose nothing
    kCrossing,      // two roads of the cycle cross each other away from a shared node
    kNothingLeft,   // the roads cover the whole block
};

const char* BlockRefusalText(BlockRefusal refusal);

struct BlockInset {
    BlockRefusal refusal = BlockRefusal::kNone;
    // The buildable pieces, counter-clockwise in the plan (x right, z up), largest first.
    std::vector<PlanPolygon> pieces;

    bool ok() const { return refusal == BlockRefusal::kNone; }
};

// Pieces smaller than this many square metres are dropped as slivers.
inline constexpr double kMinBlockPieceArea = 1.0;

BlockInset InsetBlock(std::span<const Vector2z> cycle, float roadWidth);
BlockInset InsetBlock(std::span<const Vector3> cycle, float roadWidth);

}  // namespace korvel
