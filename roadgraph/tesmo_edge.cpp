/*
 * Gives a road the same name whichever way round its nodes are passed, and links or unlinks the
 * two nodes on both sides.
 */
#include "roadgraph/tesmo_edge.h"

namespace korvel {

namespace {
bool FirstIsLower(const TesmoNode& a, const TesmoNode& b) {
    return a.nodeNumber < b.nodeNumber;
}
}  // namespace

TesmoEdge::TesmoEdge(TesmoNode& a, TesmoNode& b) {
    TesmoNode& first = FirstIsLower(a, b) ? a : b;
    TesmoNode& second = FirstIsLower(a, b) ? b : a;
    v1 = first;
    v2 = second;
    name = first.name + second.name;
    pos1 = first.position;
    pos2 = second.position;
}

std::string TesmoEdge::NameOf(const TesmoNode& a, const TesmoNode& b) {
    // Follows the constructor's order, ties included, so the name matches the stored edge: V7 and
    // V3 give "V3V7".
    return FirstIsLower(a, b) ? a.name + b.name : b.name + a.name;
}

void TesmoEdge::ConnectNodes() {
    v1->AddNode(v2);
    v2->AddNode(v1);
}

void TesmoEdge::SeperateEdge() {
    if (v1 && v2) v1->RemoveNode(*v2);
    if (v2 && v1) v2->RemoveNode(*v1);
}

}  // namespace korvel
