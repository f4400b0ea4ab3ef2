// A word-for-word transcription of the block cycle extraction as the road graph's
// documentation describes it, with its node copies, name look-ups and cycle-edge test that
// rebuilds every edge: slow, but plainly the described procedure, with one mend the library
// makes too: a branch spliced in at the cycle's last node goes after it, at the end, where the
// description puts it at the front; that moved the node along under the walk, so the next
// branch at it was measured and inserted at whichever node had taken its place, off the roads.
// The tests compare the library's extraction with it on networks where it finds every block.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "roadgraph/road_network.h"
#include "roadgraph/tesmo_utils.h"

namespace korvel::literal {

// Used both for the graph's own nodes and for the copies that the extraction takes apart. Angle
// and marked are scratch values of GetLeftMost and of the walk in ExtractPrimitive; the neighbour
// pointers own nothing.
struct Node {
    int nodeNumber = 0;
    std::string name;
    Vector3 position;
    float Angle = 0;
    bool marked = false;
    std::vector<Node*> adjacentNodes;
};

// The end with the lower nodeNumber comes first, so Edge(a, b) and Edge(b, a) get the same name
// and IsCycleEdge can compare names whatever the direction of travel.
struct Edge {
    std::string name;
    Node* v1;
    Node* v2;
    Edge(Node* a, Node* b) {
        v1 = a->nodeNumber < b->nodeNumber ? a : b;
        v2 = v1 == a ? b : a;
        name = v1->name + v2->name;
    }
};

// Nodes are given as indices into network.nodes. A cycle with a branch spliced in lists some nodes
// more than once.
struct Result {
    std::vector<std::vector<int>> cycles;
    std::vector<std::vector<int>> filaments;  // those left after splicing
};

// Serves a single run: the member lists are not cleared at the start, and node numbers are taken
// from the size of graph.
class Extraction {
  public:
    Result ExtractCells(const RoadNetwork& network) {
        // The graph's own nodes.
        for (const NetworkNode& n : network.nodes) {
            auto node = std::make_unique<Node>();
            // Read before the push, so the number equals the node's index in the network.
            node->nodeNumber = static_cast<int>(graph.size());
            node->name = n.name;
            node->position = n.position;
            graph.push_back(std::move(node));
        }
        // A second pass, because a neighbour may have a higher index than the node that lists it.
        for (std::size_t i = 0; i < network.nodes.size(); ++i)
            for (int k : network.nodes[i].adjacentNodes)
                graph[i]->adjacentNodes.push_back(graph[k].get());

        // 1-3: copies.
        for (auto& n : graph) {
            // The extraction removes roads from the copies until none are left. The originals keep
            // their full neighbour lists, which the branch walk of step 8 needs.
            auto copy = std::make_unique<Node>();
            copy->name = n->name;
            copy->position = n->position;
            copy->nodeNumber = n->nodeNumber;
            untested.push_back(copy.get());
            copies.push_back(std::move(copy));
        }
        for (auto& n : graph) {
            Node* from = FindByName(untested, n->name);
            for (Node* m : n->adjacentNodes) {
                Node* to = FindByName(untested, m->name);
                to->position.y = 0;
                from->adjacentNodes.push_back(to);
            }
        }
        // 4.
        std::stable_sort(untested.begin(), untested.end(), [](Node* a, Node* b) {
            // Orders by x, then by z: (0, 5), (3, 1), (0, 2) becomes (0, 2), (0, 5), (3, 1).
            // GetClockWiseMost relies on starting from the lowest node, which has no neighbour at
            // a smaller x.
            return a->position.x < b->position.x ||
                   (a->position.x == b->position.x && a->position.z < b->position.z);
        });
        // 5.
        while (!untested.empty()) {
            // The same node can be at the front for several passes, losing roads in each, and
            // leaves the list once it has none.
            Node* startNode = untested.front();
            if (!startNode->adjacentNodes.empty()) {
                ExtractPrimitive(startNode);
            } else {
                Remove(untested, startNode);
            }
        }
        // 6.
        if (!filament.empty()) {
            // A chain is otherwise stored only when the next one begins, so the last one is still
            // waiting here.
            filaments.push_back(filament);
            filament.clear();
        }
        // 7.
        for (auto& f : filaments)
            for (Node*& n : f) n = FindOriginal(n->name);
        // 8.
        for (std::size_t c = 0; c < cycles.size(); ++c) {
            // A reference, and the size is read again each turn, so nodes spliced in below are
            // visited too and can take further branches.
            std::vector<Node*>& cycle = cycles[c];
            for (std::size_t j = 0; j < cycle.size(); ++j) {
                cycle[j] = FindOriginal(cycle[j]->name);
                Node* P = cycle[j];
                for (std::size_t k = 0; k < filaments.size(); ++k) {
                    if (filaments[k].size() < 2) continue;
                    // ExtractFilament gathers a chain from its free end inwards, so the last node
                    // is where it meets the block and the one before it is the first step out
                    // along the branch.
                    Node* L = filaments[k].back();
                    Node* M = filaments[k][filaments[k].size() - 2];
                    if (L->name != P->name) continue;
                    // Entries after j are still copies, with the same x and z but y set to 0; at j
                    // = 0 that includes prev.
                    Node* prev = j == 0 ? cycle.back() : cycle[j - 1];
                    Node* next = j == cycle.size() - 1 ? cycle.front() : cycle[j + 1];
                    Vector3 d1 = (P->position - prev->position).Normalized();
                    Vector3 d2 = (next->position - P->position).Normalized();
                    Vector3 d3 = (M->position - L->position).Normalized();
                    // The branch is taken only if AngleDir gives -1 against both the road into P
                    // and the road out of it. Otherwise the chain stays for another block, or ends
                    // up in the result's filaments.
                    if (TesmoUtils::AngleDir(d1, d3, Vector3::Up()) != -1 ||
                        TesmoUtils::AngleDir(d2, d3, Vector3::Up()) != -1)
                        continue;
                    // W is the way out along the branch and back. With P = 0, M = 1 and a dead end
                    // 2 beyond, it grows to 1, 2, 1 and then 0, so the block reads 0, 1, 2, 1, 0
                    // and goes on to its old next node.
                    std::vector<Node*> W{M};
                    if (M->adjacentNodes.size() >= 2) {
                        Node* previous = L;
                        Node* current = M;
                        for (;;) {
                            Node* nxt = GetLeftMost(previous, current);
                            if (nxt == nullptr || nxt->name == P->name) break;
                            W.push_back(nxt);
                            if (nxt->adjacentNodes.size() >= 2) {
                                previous = current;
                                current = nxt;
                            } else {
                                // At a dead end the walk turns round: current is listed again and
                                // stays, and previous becomes the dead end, so the next step
                                // leaves current as if coming from there.
                                W.push_back(current);
                                previous = nxt;
                            }
                        }
                    }
                    W.push_back(L);
                    cycle.insert(cycle.begin() + j + 1, W.begin(), W.end());
                    filaments.erase(filaments.begin() + k);
                }
            }
        }
        Result result;
        for (auto& c : cycles) result.cycles.push_back(Indices(c));
        for (auto& f : filaments) result.filaments.push_back(Indices(f));
        return result;
    }

    // Takes the sharpest left turn at fwd when coming from src, or the smallest right turn if
    // there is no left one. With two neighbours it is simply the other one, whatever the angle;
    // with fewer it returns null.
    Node* GetLeftMost(Node* src, Node* fwd) {
        if (fwd->adjacentNodes.size() == 2)
            return fwd->adjacentNodes[0] == src ? fwd->adjacentNodes[1] : fwd->adjacentNodes[0];
        if (fwd->adjacentNodes.size() < 2) {
            Log::Info("No Counter ClockWise Found for " + fwd->name);
            return nullptr;
        }
        Vector3 din = fwd->position - src->position;
        std::vector<Node*> candidates;
        for (Node* m : fwd->adjacentNodes) {
            if (m->name == src->name) continue;
            Vector3 v = m->position - fwd->position;
            float a = korvel::Angle(din, v);
            // Makes the angle a clockwise turn from 0 up to 360, so values above 180 are left
            // turns: 200 is 160 to the left.
            if (Dot(Cross(Vector3::Up(), din), v) < 0) a = 360 - a;
            m->Angle = a;
            candidates.push_back(m);
        }
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](Node* a, Node* b) { return a->Angle < b->Angle; });
        std::reverse(candidates.begin(), candidates.end());
        Node* best = nullptr;
        float smallest = 0;
        bool above = false;
        for (Node* c : candidates) {
            // The candidates come in falling order, so the smallest angle above 180 is the last
            // one before the break. From 270, 200, 90 it picks 200; from 150, 40, with none above
            // 180, it goes on to 40.
            if (above && c->Angle < 180) break;
            if (best == nullptr || c->Angle < smallest) {
                best = c;
                smallest = c->Angle;
                if (c->Angle > 180) above = true;
            }
        }
        if (best == nullptr) Log::Info("No Counter ClockWise Found for " + fwd->name);
        return best;
    }

  private:
    static Node* FindByName(const std::vector<Node*>& list, const std::string& name) {
        for (Node* n : list)
            if (n->name == name) return n;
        return nullptr;
    }
    Node* FindOriginal(const std::string& name) {
        for (auto& n : graph)
            if (n->name == name) return n.get();
        return nullptr;
    }
    std::vector<int> Indices(const std::vector<Node*>& list) {
        std::vector<int> out;
        for (Node* n : list) out.push_back(FindOriginal(n->name)->nodeNumber);
        return out;
    }
    // Drops the pointer only, as copies owns the node, and does nothing if it is absent, so a node
    // may be removed twice.
    static void Remove(std::vector<Node*>& list, Node* n) {
        auto it = std::find(list.begin(), list.end(), n);
        if (it != list.end()) list.erase(it);
    }
    static void RemoveEdgeBetween(Node* a, Node* b) {
        Remove(a->adjacentNodes, b);
        Remove(b->adjacentNodes, a);
    }

    // Looks through the cycles as they were found, including the closing road from last to first,
    // so a road still counts after it was removed from the neighbour lists.
    bool IsCycleEdge(Node* a, Node* b) {
        const std::string name = Edge(a, b).name;
        for (auto& list : cycleEdges) {
            for (std::size_t i = 0; i < list.size(); ++i) {
                Node* x = list[i];
                Node* y = list[(i + 1) % list.size()];
                if (Edge(x, y).name == name) return true;
            }
        }
        return false;
    }

    Node* GetClockWiseMost(Node* n) {
        Node* best = nullptr;
        float bestS = 0;
        for (Node* m : n->adjacentNodes) {
            Vector3 d = (m->position - n->position).Normalized();
            float s = SignedAngle(Vector3(0, 0, -1), d, Vector3::Up());
            // Straight along +z can come out as 180 or -180. Folded to -180 it ranks last; left at
            // 180 it would beat every other neighbour.
            if (s == 180) s = -180;
            if (best == nullptr || s > bestS) {
                best = m;
                bestS = s;
            }
        }
        return best;
    }

    Node* GetCounterClockWiseMost(Node* prev, Node* cur) {
        // The only road left is the one just walked, and null tells ExtractPrimitive that it has
        // reached a dead end.
        if (cur->adjacentNodes.size() <= 1) return nullptr;
        Vector3 din = cur->position - prev->position;
        Node* best = nullptr;
        float bestS = 0;
        for (Node* m : cur->adjacentNodes) {
            if (m->name == prev->name) continue;
            float s = SignedAngle(din, m->position - cur->position, Vector3::Up());
            if (s == 180) s = -180;
            if (best == nullptr || s < bestS) {
                best = m;
                bestS = s;
            }
        }
        return best;
    }

    // Walks from start, turning by GetCounterClockWiseMost, until one of three things happens: a
    // dead end (null), a return to start (a block), or a node already marked on this walk, which
    // means start is not on the loop that was met. The caller makes sure that start has a
    // neighbour.
    void ExtractPrimitive(Node* start) {
        grabFil = start->adjacentNodes.size() == 1;
        std::vector<Node*> S{start};
        v1 = GetClockWiseMost(start);
        vprev = start;
        vcurr = v1;
        while (vcurr != nullptr && vcurr->name != start->name && !vcurr->marked) {
            S.push_back(vcurr);
            vcurr->marked = true;
            markedList.push_back(vcurr);
            vnext = GetCounterClockWiseMost(vprev, vcurr);
            vprev = vcurr;
            vcurr = vnext;
        }
        if (vcurr == nullptr) {
            grabFil = true;
            if (!filament.empty()) {
                filaments.push_back(filament);
                filament.clear();
            }
            ExtractFilament(vprev, vprev->adjacentNodes[0]);
        } else if (vcurr->name == start->name) {
            cycles.push_back(S);
            // Stored before any trimming, since ExtractFilament has to recognise this block's own
            // roads as cycle edges.
            cycleEdges.push_back(S);
            // Only the first road is cut; the others may still border blocks not yet found. For a
            // lone square 0, 1, 2, 3, cutting 0-1 leaves 0 with one road, and the trimming below
            // then removes 0-3, 3-2 and 2-1.
            RemoveEdgeBetween(start, v1);
            if (start->adjacentNodes.size() == 1) {
                grabFil = true;
                ExtractFilament(start, start->adjacentNodes[0]);
            }
            if (v1->adjacentNodes.size() == 1) {
                grabFil = true;
                ExtractFilament(v1, v1->adjacentNodes[0]);
            }
        } else {
            if (!filament.empty()) {
                filaments.push_back(filament);
                filament.clear();
            }
            grabFil = true;
            Node* a = start;
            // Backs away from the walk through nodes with two roads, with v1 trailing one node
            // behind, until a junction or an end. The chain is then removed from there towards
            // start.
            while (a->adjacentNodes.size() == 2) {
                if (a->adjacentNodes[0]->name != v1->name) {
                    v1 = a;
                    a = a->adjacentNodes[0];
                } else {
                    v1 = a;
                    a = a->adjacentNodes[1];
                }
            }
            ExtractFilament(a, v1);
        }
        // Marks count for one walk only; one left set would stop a later walk too early.
        for (Node* n : markedList) n->marked = false;
        markedList.clear();
    }

    // Removes a chain of roads starting with a-b. Roads of known blocks are dropped unrecorded;
    // others go into filament while grabFil is set, which the caller does beforehand.
    void ExtractFilament(Node* a, Node* b) {
        if (IsCycleEdge(a, b)) {
            if (a->adjacentNodes.size() >= 3) {
                RemoveEdgeBetween(a, b);
                a = b;
            }
            while (a->adjacentNodes.size() == 1 && IsCycleEdge(a, a->adjacentNodes[0])) {
                Node* w = a->adjacentNodes[0];
                Remove(untested, a);
                RemoveEdgeBetween(a, w);
                a = w;
            }
            if (a->adjacentNodes.empty()) Remove(untested, a);
        } else {
            if (a->adjacentNodes.size() >= 3) {
                // From a junction the chain is removed without being recorded.
                grabFil = false;
                RemoveEdgeBetween(a, b);
                a = b;
            }
            while (a->adjacentNodes.size() == 1) {
                Node* w = a->adjacentNodes[0];
                Remove(untested, a);
                if (grabFil) {
                    filament.push_back(a);
                    // Tested before the road is cut. If a-w borders a block, a is the meeting
                    // point and ends the chain. Otherwise w is added now unless it has two roads,
                    // in which case the next pass adds it: 5-6-7 with a junction at 7 gives 5, 6,
                    // 7.
                    if (IsCycleEdge(a, w)) {
                        grabFil = false;
                    } else if (w->adjacentNodes.size() != 2) {
                        filament.push_back(w);
                    }
                }
                RemoveEdgeBetween(a, w);
                a = w;
            }
            if (a->adjacentNodes.empty()) Remove(untested, a);
        }
    }

    // These two lists own the nodes; the other lists hold plain pointers into them. Step 8
    // rewrites cycles, while cycleEdges stays as found.
    std::vector<std::unique_ptr<Node>> graph, copies;
    std::vector<std::vector<Node*>> cycles, cycleEdges, filaments;
    std::vector<Node*> filament, untested, markedList;
    Node *v1 = nullptr, *vprev = nullptr, *vcurr = nullptr, *vnext = nullptr;
    bool grabFil = false;
};

inline Result ExtractCells(const RoadNetwork& network) {
    return Extraction().ExtractCells(network);
}

}  // namespace korvel::literal
