// The clockwise order in which a road-graph node keeps its neighbours, on plain positions.
// TesmoNode.AddNode sorts its neighbour list with these after every addition; the plain
// RoadNetwork does the same, so cycle extraction sees the lists the graph would hold.
#pragma once

#include <span>
#include <vector>

#include "engine/math/vector3.h"

namespace korvel {

// Index of the candidate turned to least far clockwise (seen from above, y up) from the
// direction dir, measured around centre: 0 straight along dir, up to 360. The earliest wins
// a tie; -1 when there is no candidate.
int GetClockWiseNode(Vector3 centre, Vector3 dir, std::span<const Vector3> candidates);

// Order of positions around centre: the first stays first, then each next one is the
// remaining position with the smallest clockwise turn from the one appended before it.
// Returns indices into positions.
std::vector<int> ClockwiseSort(std::span<const Vector3> positions, Vector3 centre);

}  // namespace korvel
