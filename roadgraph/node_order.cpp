/*
 * Orders positions round a centre by repeatedly taking the smallest clockwise turn from the
 * direction last chosen, so ClockwiseSort is a chain of GetClockWiseNode calls.
 */
#include "roadgraph/node_order.h"

namespace korvel {

int GetClockWiseNode(Vector3 centre, Vector3 dir, std::span<const Vector3> candidates) {
    const Vector3 right = Cross(Vector3::Up(), dir);
    int best = -1;
    float bestTurn = 0;
    for (int k = 0; k < static_cast<int>(candidates.size()); ++k) {
        const Vector3 v = (candidates[k] - centre).Normalized();
        const float theta = Angle(dir, v);
        // Angle alone does not tell left from right, so the side decides: facing +z, a candidate
        // towards -x has theta 90 and a turn of 270.
        const float turn = Dot(right, v) >= 0 ? theta : 360.0f - theta;
        if (best < 0 || turn < bestTurn) {
            best = k;
            bestTurn = turn;
        }
    }
    return best;
}

std::vector<int> ClockwiseSort(std::span<const Vector3> positions, Vector3 centre) {
    std::vector<int> result;
    if (positions.empty()) return result;
    result.reserve(positions.size());
    result.push_back(0);
    std::vector<int> rest;
    std::vector<Vector3> restPositions;
    for (int k = 1; k < static_cast<int>(positions.size()); ++k) {
        rest.push_back(k);
        restPositions.push_back(positions[k]);
    }
    Vector3 dir = (positions[0] - centre).Normalized();
    while (!rest.empty()) {
        const int pick = GetClockWiseNode(centre, dir, restPositions);
        // pick counts within the remaining positions, and rest maps it back to the caller's index.
        // Both lists must lose the same element to stay aligned.
        const int chosen = rest[pick];
        rest.erase(rest.begin() + pick);
        restPositions.erase(restPositions.begin() + pick);
        result.push_back(chosen);
        dir = (positions[chosen] - centre).Normalized();
    }
    return result;
}

}  // namespace korvel
