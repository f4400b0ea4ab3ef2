// The geometric rules by which the road graph refuses an edit, as pure predicates on
// positions: the minimum road length and the intersection angle limit of ConnectNodes, and
// the angle and node spacing tests of MovedNode (NodeAngleTest, AngleTest, NodePlacement).
// TesmoGraph's ConnectNodes, NodeAngleTest, AngleTest and NodePlacement call them and write
// the log lines; the angle tests return true when the edit is to be refused.
#pragma once

#include <span>
#include <vector>

#include "engine/math/vector3.h"

namespace korvel {

// ConnectNodes' length rule ("Nodes are closer than roadWidth will Allow."): refused when
// the nodes are at most 2 x roadWidth apart (a negative width counts as 0, so coincident nodes
// are always too close), or when the distance is not a number.
bool NodesTooClose(Vector3 a, Vector3 b, float roadWidth);

// The unsigned angle in degrees at `at` between the roads to p and to q (0 when either has
// no length).
float AngleBetweenRoads(Vector3 at, Vector3 p, Vector3 q);

// NodeAngleTest for a connection of a to b ("Angle Test Failed"): true when the new road
// would meet one of a's roads, or else one of b's roads, at less than limit degrees.
bool NodeAngleTest(Vector3 a, std::span<const Vector3> aNeighbours, Vector3 b,
                   std::span<const Vector3> bNeighbours, float limit);

// A neighbour k of the node being moved: its position and the positions of its other
// neighbours (all but the moved node).
struct NeighbourRoads {
    Vector3 position;
    std::vector<Vector3> others;
};

// AngleTest(k, n, p): true when the road from k to the new position p would meet one of k's
// other roads at less than limit degrees.
bool AngleTest(const NeighbourRoads& k, Vector3 newPos, float limit);

// NodeAngleTest for a move to newPos, neighbours in their clockwise order: true when a road
// at a neighbour (AngleTest) or two consecutive roads at newPos would meet at less than limit.
bool NodeAngleTest(std::span<const NeighbourRoads> neighbours, Vector3 newPos, float limit);

// NodePlacement's spacing rule: the first node other than `moved` that lies within
// nodeSpacing of newPos (index into positions), or -1.
int NodeWithin(std::span<const Vector3> positions, int moved, Vector3 newPos, float nodeSpacing);

}  // namespace korvel
