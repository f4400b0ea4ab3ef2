// TesmoGraph: the city blocks. FindCycles hands the network to the cycle extraction and maps
// the result back to nodes; UpdateCells keeps one cell per block; the debugging lines.
#include <algorithm>
#include <map>
#include <unordered_map>

#include "engine/core/layers.h"
#include "engine/render/world_lines.h"
#include "engine/scene/component_types.h"
#include "engine/scene/scene.h"
#include "roadgraph/cycle_extraction.h"
#include "roadgraph/tesmo_graph.h"

namespace korvel {

namespace {

// A cycle's node names from the rotation that reads smallest, so that the same boundary
// gives the same key wherever the extraction started it. Empty when a node is absent.
std::vector<std::string> CycleKey(const NodeCycle& cycle) {
    std::vector<std::string> names;
    for (const Ref<TesmoNode>& n : cycle) {
        if (!n) return {};
        names.push_back(n->name);
    }
    if (names.empty()) return names;
    std::vector<std::string> best = names;
    for (std::size_t r = 1; r < names.size(); ++r) {
        std::rotate(names.begin(), names.begin() + 1, names.end());
        if (names < best) best = names;
    }
    return best;
}

bool HoldsName(const NodeCycle& cycle, const std::string& name) {
    for (const Ref<TesmoNode>& n : cycle)
        if (n && n->name == name) return true;
    return false;
}

// Whether the two names follow each other somewhere along the closed cycle.
bool HasStep(const NodeCycle& cycle, const std::string& a, const std::string& b) {
    const std::size_t size = cycle.size();
    for (std::size_t i = 0; i < size; ++i) {
        const TesmoNode* p = cycle.at(i).get();
        const TesmoNode* q = cycle.at((i + 1) % size).get();
        if (!p || !q) continue;
        if ((p->name == a && q->name == b) || (p->name == b && q->name == a)) return true;
    }
    return false;
}

const Material& LineMaterial(std::unique_ptr<Material>& slot, Color c) {
    if (!slot) {
        slot = std::make_unique<Material>();
        slot->color = c;
    }
    return *slot;
}

}  // namespace

RoadNetwork TesmoGraph::Network() const {
    RoadNetwork network;
    network.nodes.reserve(masterGraph.size());
    std::unordered_map<std::string, int> index;
    index.reserve(masterGraph.size());
    for (const Ref<TesmoNode>& n : masterGraph) {
        // An absent entry keeps its place as a node without roads.
        const TesmoNode* node = n.get();
        network.nodes.push_back(
            {node ? node->name : std::string(), node ? node->position : Vector3{}, {}});
        if (node) index.emplace(node->name, static_cast<int>(network.nodes.size()) - 1);
    }
    for (std::size_t i = 0; i < masterGraph.size(); ++i) {
        const TesmoNode* node = masterGraph.at(i).get();
        if (!node) continue;
        for (const Ref<TesmoNode>& k : node->adjacentNodes) {
            if (!k) continue;
            auto it = index.find(k->name);
            if (it != index.end()) network.nodes[i].adjacentNodes.push_back(it->second);
        }
    }
    return network;
}

List<NodeCycle> TesmoGraph::FindCycles() {
    const CycleSet found = korvel::FindCycles(Network());
    auto toNodes = [&](const NodeLists& lists) {
        List<NodeCycle> out;
        out.reserve(lists.Count());
        for (std::size_t c = 0; c < lists.Count(); ++c) {
            NodeCycle cycle;
            cycle.reserve(lists[c].size());
            for (int i : lists[c]) cycle.push_back(masterGraph.at(static_cast<std::size_t>(i)));
            out.push_back(std::move(cycle));
        }
        return out;
    };
    filaments = toNodes(found.filaments);
    cycles = toNodes(found.cycles);
    return cycles;
}

GraphCell& TesmoGraph::MakeCell(const NodeCycle& cycle, int number) {
    Scene& scene = object().scene();
    SceneObject& holder = scene.CreateObject("Cell" + std::to_string(number), cellsHolder.get());
    holder.SetTag(cellTag);
    const int layer = Layers::NameToLayer(cellTag);
    if (layer >= 0) holder.SetLayer(layer);
    GraphCell* cell = nullptr;
    if (const ComponentType* type = ComponentTypes::Find(GraphCell::kCellType)) {
        std::unique_ptr<Component> made = type->make();
        if (dynamic_cast<GraphCell*>(made.get()))
            cell = static_cast<GraphCell*>(&holder.Attach(std::move(made)));
    }
    if (!cell) cell = &holder.AddComponent<GraphCell>();
    cell->cycleNodes = cycle;
    cell->graph = this;
    return *cell;
}

void TesmoGraph::UpdateCells(const List<NodeCycle>& newCycles) {
    // The blocks wanted, by key: the positions in newCycles that have each.
    std::map<std::vector<std::string>, std::vector<std::size_t>> wanted;
    std::vector<std::vector<std::string>> keys;
    keys.reserve(newCycles.size());
    for (std::size_t i = 0; i < newCycles.size(); ++i) {
        keys.push_back(CycleKey(newCycles.at(i)));
        if (!keys.back().empty()) wanted[keys.back()].push_back(i);
    }
    // A cell whose boundary is still a block keeps the first place with its key that no
    // other cell took; the rest are destroyed at once.
    std::vector<GraphCell*> placed(newCycles.size(), nullptr);
    for (const Ref<GraphCell>& c : cells) {
        GraphCell* cell = c.get();
        if (!cell) continue;
        auto it = wanted.find(CycleKey(cell->cycleNodes));
        if (it != wanted.end() && !it->second.empty()) {
            placed[it->second.front()] = cell;
            it->second.erase(it->second.begin());
        } else {
            cell->object().scene().DestroyAtOnce(cell->object());
        }
    }
    cells.clear();
    std::vector<GraphCell*> made;
    for (std::size_t i = 0; i < newCycles.size(); ++i) {
        GraphCell* cell = placed[i];
        if (!cell) {
            cell = &MakeCell(newCycles.at(i), static_cast<int>(i));
            made.push_back(cell);
        }
        cells.push_back(cell);
    }
    runtimeCycles = newCycles;
    for (GraphCell* cell : made) {
        if (prepareCell) prepareCell(*cell);
        cell->UpdateCell();
    }
}

void TesmoGraph::UpdateRoadCell(const TesmoRoad& road) {
    if (!road.srtNode || !road.dstNode) return;
    for (const Ref<GraphCell>& c : cells)
        if (c && HasStep(c->cycleNodes, road.srtNode->name, road.dstNode->name)) c->UpdateCell();
}

void TesmoGraph::UpdateNodesCell(const TesmoNode& movedNode) {
    for (const Ref<GraphCell>& c : cells)
        if (c && HoldsName(c->cycleNodes, movedNode.name)) c->UpdateCell();
}

void TesmoGraph::AfterUpdate() {
    if (drawEdges) {
        const Material& green = LineMaterial(lineMaterials_[0], Color::Green());
        std::vector<Vector3> segments;
        for (const TesmoEdge& e : graphEdges) {
            segments.push_back(e.pos1);
            segments.push_back(e.pos2);
        }
        DrawLines(&green, segments);
    }
    auto draw = [](const List<NodeCycle>& lists, const Material& material, bool closed) {
        std::vector<Vector3> segments;
        for (const NodeCycle& list : lists) {
            const std::size_t size = list.size();
            const std::size_t steps = closed ? size : (size > 0 ? size - 1 : 0);
            for (std::size_t i = 0; i < steps; ++i) {
                const TesmoNode* a = list.at(i).get();
                const TesmoNode* b = list.at((i + 1) % size).get();
                if (!a || !b) continue;
                segments.push_back(a->position);
                segments.push_back(b->position);
            }
        }
        DrawLines(&material, segments);
    };
    if (drawFilaments) draw(filaments, LineMaterial(lineMaterials_[1], Color::Red()), false);
    if (drawCycles) draw(cycles, LineMaterial(lineMaterials_[2], Color::Yellow()), true);
}

}  // namespace korvel
