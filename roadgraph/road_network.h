// A road network as plain data: node names, positions and neighbour lists, without scene
// objects. The road graph hands one to the cycle extraction; tests and benchmarks build
// them directly. Neighbours are indices into `nodes`, in the order the graph keeps them.
#pragma once

#include <string>
#include <vector>

#include "engine/math/vector3.h"

namespace korvel {

struct NetworkNode {
    std::string name;  // "V" + number; a node's identity, unique within its network
    Vector3 position;  // world position in metres; the (x, z) plane carries the roads
    std::vector<int> adjacentNodes;
};

struct RoadNetwork {
    std::vector<NetworkNode> nodes;

    // Appends a node named "V" + its index and returns that index.
    int AddNode(Vector3 position);
    // TesmoNode.AddNode on plain data: appends neighbour to node's list and, when the list
    // then holds two or more, puts it in clockwise order from its first entry. False (and
    // nothing changes) when neighbour is already listed or either index is not a node.
    bool AddNeighbour(int node, int neighbour);
    // Joins a and b by a road: each gains the other, as TesmoEdge.ConnectNodes does. False
    // when a equals b, either is not a node, or the two were already joined.
    bool AddRoad(int a, int b);
    // Removes the road between a and b from both lists; false when there was none.
    bool RemoveRoad(int a, int b);
    // Distinct joined pairs.
    int RoadCount() const;
};

// E - V + C: roads, nodes with at least one road, and connected parts with at least one
// road. For a network drawn in the plane without crossings this is the number of bounded
// faces, so the number of city blocks the cycle extraction must find.
int EulerCycleCount(const RoadNetwork& network);

}  // namespace korvel
