/*
 * Edits the neighbour lists of a plain-data road network and counts its roads and enclosed faces.
 * A road is stored twice, once in the list of each end; AddRoad and RemoveRoad work on both lists,
 * while AddNeighbour alone changes one. The counting functions therefore accept pairs listed on
 * one side only.
 */
#include "roadgraph/road_network.h"

#include <algorithm>
#include <numeric>

#include "roadgraph/node_order.h"

namespace korvel {

namespace {
bool IsNode(const RoadNetwork& network, int n) {
    return n >= 0 && n < static_cast<int>(network.nodes.size());
}
bool Lists(const NetworkNode& node, int neighbour) {
    return std::find(node.adjacentNodes.begin(), node.adjacentNodes.end(), neighbour) !=
           node.adjacentNodes.end();
}
}  // namespace

int RoadNetwork::AddNode(Vector3 position) {
    const int index = static_cast<int>(nodes.size());
    nodes.push_back({"V" + std::to_string(index), position, {}});
    return index;
}

bool RoadNetwork::AddNeighbour(int node, int neighbour) {
    if (!IsNode(*this, node) || !IsNode(*this, neighbour)) return false;
    NetworkNode& n = nodes[node];
    if (Lists(n, neighbour)) return false;
    n.adjacentNodes.push_back(neighbour);
    if (n.adjacentNodes.size() < 2) return true;
    std::vector<Vector3> positions;
    positions.reserve(n.adjacentNodes.size());
    for (int k : n.adjacentNodes) positions.push_back(nodes[k].position);
    std::vector<int> sorted;
    sorted.reserve(n.adjacentNodes.size());
    // ClockwiseSort returns places in the positions list, not node indices, so each is mapped
    // back: neighbours {4, 7, 9} with order 0, 2, 1 become {4, 9, 7}.
    for (int i : ClockwiseSort(positions, n.position)) sorted.push_back(n.adjacentNodes[i]);
    n.adjacentNodes = std::move(sorted);
    return true;
}

bool RoadNetwork::AddRoad(int a, int b) {
    if (a == b || !IsNode(*this, a) || !IsNode(*this, b)) return false;
    if (Lists(nodes[a], b) || Lists(nodes[b], a)) return false;
    AddNeighbour(a, b);
    AddNeighbour(b, a);
    return true;
}

bool RoadNetwork::RemoveRoad(int a, int b) {
    if (!IsNode(*this, a) || !IsNode(*this, b)) return false;
    auto drop = [](std::vector<int>& list, int k) {
        auto it = std::find(list.begin(), list.end(), k);
        if (it == list.end()) return false;
        list.erase(it);
        return true;
    };
    // Both drops run before the results are joined, so a pair listed on both sides loses both
    // entries.
    const bool fromA = drop(nodes[a].adjacentNodes, b);
    const bool fromB = drop(nodes[b].adjacentNodes, a);
    return fromA || fromB;
}

int RoadNetwork::RoadCount() const {
    int count = 0;
    // A pair listed on both sides counts from its lower index; a one-sided pair counts from the
    // node that lists it.
    for (int n = 0; n < static_cast<int>(nodes.size()); ++n)
        for (int k : nodes[n].adjacentNodes)
            if (IsNode(*this, k) && k != n && (k > n || !Lists(nodes[k], n))) ++count;
    return count;
}

int EulerCycleCount(const RoadNetwork& network) {
    const int size = static_cast<int>(network.nodes.size());
    std::vector<int> parent(size);
    std::iota(parent.begin(), parent.end(), 0);
    auto find = [&](int n) {
        while (parent[n] != n) n = parent[n] = parent[parent[n]];
        return n;
    };
    std::vector<char> hasRoad(size, 0);
    for (int n = 0; n < size; ++n) {
        for (int k : network.nodes[n].adjacentNodes) {
            if (!IsNode(network, k) || k == n) continue;
            hasRoad[n] = hasRoad[k] = 1;
            parent[find(n)] = find(k);
        }
    }
    int nodesWithRoads = 0;
    int parts = 0;
    for (int n = 0; n < size; ++n) {
        if (!hasRoad[n]) continue;
        ++nodesWithRoads;
        if (find(n) == n) ++parts;
    }
    // A square with one diagonal has 5 roads, 4 nodes and 1 part: 5 - 4 + 1 = 2 faces.
    return network.RoadCount() - nodesWithRoads + parts;
}

}  // namespace korvel
