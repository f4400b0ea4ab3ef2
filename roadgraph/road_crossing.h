// Whether a new or moved road would cross the roads already built: the crossing tests of
// TesmoGraph.ConnectNodes (EdgeIntersection) and TesmoGraph.CanMove, on plain end positions.
// A road that only touches another at a shared end node is no crossing.
#pragma once

#include <span>

#include "engine/math/vector3.h"

namespace korvel {

// A road's two end positions in TesmoEdge order (pos1, pos2).
struct RoadSegment {
    Vector3 first;
    Vector3 second;
};

// Each coordinate pair equal to within a millionth of the larger magnitude (near zero: eight
// of the smallest positive floats).
bool SameVector3s(Vector3 v1, Vector3 v2);

// True when some road of roads crosses or touches e away from their shared ends: roads with
// an end at an end of e (SameVector3s) are passed over, the others go through
// TesmoUtils::LineIntersection(road's first, road's second, e's first, e's second).
bool EdgeIntersection(RoadSegment e, std::span<const RoadSegment> roads);

// CanMove's geometric test for moving a node along moveLine (its old position to the new
// one, in TesmoEdge order): first the move line against every road, then each new road
// (the new position to a neighbour) in neighbour order against the roads without the moved
// node's own ones (ownRoads: indices into roads).
struct MoveCrossing {
    enum class Kind { kNone, kMoveLine, kNewRoad };
    Kind kind = Kind::kNone;
    int newRoad = -1;  // for kNewRoad: which of newRoads crosses
};
MoveCrossing CanMoveCrossing(RoadSegment moveLine, std::span<const RoadSegment> newRoads,
                             std::span<const RoadSegment> roads, std::span<const int> ownRoads);

}  // namespace korvel
