/*
 * Decides from positions alone whether a road edit is refused, for a new connection or for a moved
 * node. The angle tests all come down to AngleBetweenRoads and a strict comparison, so an angle
 * equal to the limit passes. Nothing is stored between calls, and each search stops at its first
 * hit.
 */
#include "roadgraph/edit_rules.h"

namespace korvel {

// With roadWidth 4 a distance of 8 is refused and 8.5 passes.
bool NodesTooClose(Vector3 a, Vector3 b, float roadWidth) {
    // Written as "not farther" so that a distance or width that is not a number refuses too.
    return !(Distance(a, b) > 2 * (roadWidth > 0 ? roadWidth : 0));
}

float AngleBetweenRoads(Vector3 at, Vector3 p, Vector3 q) {
    return Angle((p - at).Normalized(), (q - at).Normalized());
}

bool NodeAngleTest(Vector3 a, std::span<const Vector3> aNeighbours, Vector3 b,
                   std::span<const Vector3> bNeighbours, float limit) {
    for (Vector3 k : aNeighbours)
        if (AngleBetweenRoads(a, k, b) < limit) return true;
    for (Vector3 k : bNeighbours)
        if (AngleBetweenRoads(b, k, a) < limit) return true;
    return false;
}

bool AngleTest(const NeighbourRoads& k, Vector3 newPos, float limit) {
    for (Vector3 q : k.others)
        if (AngleBetweenRoads(k.position, q, newPos) < limit) return true;
    return false;
}

bool NodeAngleTest(std::span<const NeighbourRoads> neighbours, Vector3 newPos, float limit) {
    const std::size_t m = neighbours.size();
    if (m == 0) return false;
    // A single neighbour has no second road at newPos; the loop below would wrap round and compare
    // its road with itself, at 0 degrees.
    if (m == 1) return !neighbours[0].others.empty() && AngleTest(neighbours[0], newPos, limit);
    for (std::size_t i = 0; i < m; ++i) {
        const NeighbourRoads& k = neighbours[i];
        if (!k.others.empty() && AngleTest(k, newPos, limit)) return true;
        // The wrap closes the circle: three neighbours give the pairs 0-1, 1-2 and 2-0. Testing
        // only consecutive pairs relies on the clockwise order, in which the narrowest gap lies
        // between two entries that follow each other.
        const NeighbourRoads& next = neighbours[(i + 1) % m];
        if (AngleBetweenRoads(newPos, k.position, next.position) < limit) return true;
    }
    return false;
}

int NodeWithin(std::span<const Vector3> positions, int moved, Vector3 newPos, float nodeSpacing) {
    // Returns the first node in list order, not the nearest; a `moved` of -1 leaves no node out.
    for (int o = 0; o < static_cast<int>(positions.size()); ++o)
        if (o != moved && Distance(positions[o], newPos) <= nodeSpacing) return o;
    return -1;
}

}  // namespace korvel
