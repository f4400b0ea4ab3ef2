/*
 * Keeps a node's neighbours in clockwise order and its scene object in step with its position.
 * AddNode and RemoveNode change this node's list only, so linking or unlinking two nodes takes a
 * call on each of them. Both, like MoveNode, report real changes to the graph, whose next block
 * search relies on that. The display methods reach the visible child through Graphic.
 */
#include "roadgraph/tesmo_node.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "roadgraph/node_order.h"
#include "roadgraph/tesmo_graph.h"

namespace korvel {

void TesmoNode::Init(std::string newName, Vector3 newPosition, TesmoGraph* newGraph, int nodeCount,
                     SceneObject* position3D) {
    name = std::move(newName);
    position = newPosition;
    graph = newGraph;
    nodeNumber = nodeCount;
    nodeObject = position3D;
    graphicTransform = nullptr;
    adjacentNodes.clear();
}

// Compares names, not identity, so two different nodes with the same name count as one; absent
// entries are skipped.
bool TesmoNode::Duplicate(std::string_view nodeName, const List<Ref<TesmoNode>>& nodes) {
    for (const Ref<TesmoNode>& n : nodes)
        if (n && n->name == nodeName) return true;
    return false;
}

void TesmoNode::AddNode(const Ref<TesmoNode>& newNode) {
    if (!newNode) {
        Log::Error(name + " Trying to Add(null)");
        return;
    }
    if (Duplicate(newNode->name, adjacentNodes)) {
        Log::Info("Duplicate Node " + newNode->name + " Trying to add To: " + name);
        return;
    }
    adjacentNodes.push_back(newNode);
    // The first neighbour stays first, so a new one lands behind it. With north and south listed,
    // adding east gives north, east, south.
    if (adjacentNodes.size() >= 2) adjacentNodes = ClockwiseSort(adjacentNodes, position);
    if (graph) graph->NodeChanged(*this);
}

void TesmoNode::RemoveNode(const TesmoNode& oldNode) {
    for (auto it = adjacentNodes.begin(); it != adjacentNodes.end(); ++it) {
        if (*it && (*it)->name == oldNode.name) {
            // Taking one entry out leaves the others in clockwise order, so no sort is needed. The
            // loop must end here because the erase invalidates the iterator.
            adjacentNodes.erase(it);
            if (graph) graph->NodeChanged(*this);
            return;
        }
    }
}

List<Ref<TesmoNode>> TesmoNode::ClockwiseSort(List<Ref<TesmoNode>> newNodes, Vector3 pos) const {
    // Absent entries cannot be placed round pos; they are left out.
    std::vector<Ref<TesmoNode>> present;
    std::vector<Vector3> positions;
    // present and positions grow together, so the indices returned by the free function fit both.
    for (const Ref<TesmoNode>& n : newNodes) {
        if (!n) continue;
        present.push_back(n);
        positions.push_back(n->position);
    }
    List<Ref<TesmoNode>> result;
    for (int i : korvel::ClockwiseSort(positions, pos)) result.push_back(present[i]);
    return result;
}

Ref<TesmoNode> TesmoNode::GetClockWiseNode(Vector3 dir, List<Ref<TesmoNode>>& untested) const {
    std::vector<Vector3> positions;
    std::vector<int> index;
    for (int i = 0; i < untested.Count(); ++i) {
        if (!untested[i]) continue;
        positions.push_back(untested[i]->position);
        // Maps a candidate back to its place in untested. With an absent entry first and two nodes
        // after it, candidate 1 is untested[2].
        index.push_back(i);
    }
    const int pick = korvel::GetClockWiseNode(position, dir, positions);
    if (pick < 0) return nullptr;
    Ref<TesmoNode> chosen = untested[index[pick]];
    untested.erase(untested.begin() + index[pick]);
    return chosen;
}

// The neighbour lists, here and at the linked nodes, keep their order; a move that changes the
// angles calls for a new sort.
void TesmoNode::MoveNode(Vector3 newPosition) {
    if (nodeObject) nodeObject->placement().SetPosition(newPosition);
    position = newPosition;
    if (graph) graph->NodeChanged(*this);
}

// Neither the neighbour lists nor the graph's own lists are touched, so the caller has to unlink
// the node. A second call does nothing.
void TesmoNode::DestroyNode() {
    if (SceneObject* o = nodeObject.get()) o->scene().DestroyAtOnce(*o);
    nodeObject = nullptr;
    graphicTransform = nullptr;
}

// A child that was not found is not remembered, so the next call searches again.
SceneObject* TesmoNode::Graphic() {
    if (!graphicTransform && nodeObject) graphicTransform = nodeObject->FindChild("Graphic");
    return graphicTransform.get();
}

void TesmoNode::UpdateGraphicScale(float newScale) {
    SceneObject* g = Graphic();
    if (!g) {
        Log::Warning("Update Graphic Scale Did Not Return a Sphere Transform from Node: " + name);
        return;
    }
    g->placement().SetLocalScale({newScale, newScale, newScale});
}

void TesmoNode::EnableGraphic() {
    SceneObject* g = Graphic();
    if (!g) {
        Log::Warning("Enable Graphic Did Not Return a Sphere Transform from Node: " + name);
        return;
    }
    g->SetActive(true);
}

void TesmoNode::DisableGraphic() {
    SceneObject* g = Graphic();
    if (!g) {
        Log::Warning("Disable Graphic Did Not Return a Sphere Transform from Node: " + name);
        return;
    }
    g->SetActive(false);
}

// Unlike the scale and visibility methods, this one skips a missing child or renderer without a
// warning.
void TesmoNode::ChangeMaterial(Material* newMaterial) {
    if (!nodeObject) return;
    SceneObject* g = Graphic();
    if (MeshRenderer* r = g ? g->GetComponent<MeshRenderer>() : nullptr)
        r->SetSharedMaterial(newMaterial);
}

}  // namespace korvel
