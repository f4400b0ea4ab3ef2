// TesmoEdge: an undirected road between two graph nodes, named after them with the
// lower-numbered node first, so that TesmoEdge(a, b) and TesmoEdge(b, a) have the same name.
// The road graph keeps one per road in graphEdges, and the road's scene object has its name.
#pragma once

#include <string>

#include "engine/math/vector3.h"
#include "engine/scene/ref.h"
#include "roadgraph/tesmo_node.h"

namespace korvel {

struct TesmoEdge {
    std::string name;
    Ref<TesmoNode> v1;
    Ref<TesmoNode> v2;
    Vector3 pos1;  // v1's position, kept up to date by the graph when a node moves
    Vector3 pos2;

    TesmoEdge() = default;
    // The node with the lower nodeNumber becomes v1; on a tie the second argument does.
    TesmoEdge(TesmoNode& a, TesmoNode& b);

    static std::string NameOf(const TesmoNode& a, const TesmoNode& b);

    // v1.AddNode(v2), then v2.AddNode(v1).
    void ConnectNodes();
    // v1.RemoveNode(v2), then v2.RemoveNode(v1).
    void SeperateEdge();
};

}  // namespace korvel
