// TesmoNode: one node of the road graph, made and destroyed by TesmoGraph (it is no scene
// component; the graph owns it and a Ref<TesmoNode> turns absent once it is destroyed). Its
// name ("V" + number) equals the name of its scene object, whose child "Graphic" carries the
// visible sphere and the collider that pick rays hit. The neighbour list is kept in
// clockwise order (seen from above) from its first entry whenever it holds two or more.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/list.h"
#include "engine/math/vector3.h"
#include "engine/resources/basic_assets.h"
#include "engine/scene/handle.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace korvel {

class TesmoGraph;

class TesmoNode : public Registered {
  public:
    int nodeNumber = 0;
    std::string name;
    Vector3 position;  // world position, metres
    float Angle = 0;   // scratch of the cycle extraction's turn choice
    bool marked = false;
    List<Ref<TesmoNode>> adjacentNodes;
    Ref<SceneObject> nodeObject;        // none for the temporary node of a move test
    Ref<SceneObject> graphicTransform;  // the child "Graphic", looked up on first use
    TesmoGraph* graph = nullptr;

    void Init(std::string newName, Vector3 newPosition, TesmoGraph* newGraph, int nodeCount,
              SceneObject* position3D);

    // Appends newNode and puts the list back in clockwise order. An absent node logs an
    // error, one already listed (by name) an information line; neither changes the list.
    void AddNode(const Ref<TesmoNode>& newNode);
    // Removes the first neighbour with oldNode's name.
    void RemoveNode(const TesmoNode& oldNode);
    static bool Duplicate(std::string_view nodeName, const List<Ref<TesmoNode>>& nodes);
    // The nodes ordered round pos: the first stays first, then each next one is the remaining
    // node turned to least far clockwise from the one before it.
    List<Ref<TesmoNode>> ClockwiseSort(List<Ref<TesmoNode>> newNodes, Vector3 pos) const;
    // The node of untested turned to least far clockwise from dir (seen from this node), the
    // earliest on a tie; it is removed from untested. None when untested is empty.
    Ref<TesmoNode> GetClockWiseNode(Vector3 dir, List<Ref<TesmoNode>>& untested) const;

    void MoveNode(Vector3 newPosition);
    // Destroys the node's scene object at once.
    void DestroyNode();

    void UpdateGraphicScale(float newScale);
    void EnableGraphic();
    void DisableGraphic();
    // The renderer of the "Graphic" child shows the material (nothing without a scene object).
    void ChangeMaterial(Material* newMaterial);

  private:
    SceneObject* Graphic();
};

}  // namespace korvel
