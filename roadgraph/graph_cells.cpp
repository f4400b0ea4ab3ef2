// TesmoGraph: the city blocks. FindCycles hands the network to the cycle extraction and maps
// the result back to nodes; UpdateCells keeps one cell per block; the debugging lines.
#include <algorithm>
#include <map>
#include <span>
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
        // An empty key matches nothing in either matching method, so a cell that has lost a node
        // is replaced, not kept.
        if (!n) return {};
        names.push_back(n->name);
    }
    if (names.empty()) return names;
    std::vector<std::string> best = names;
    for (std::size_t r = 1; r < names.size(); ++r) {
        // C, A, B is also read as A, B, C and B, C, A, and A, B, C wins. Only the start is evened
        // out, not the direction: the same nodes walked the other way round give another key.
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
        // The remainder pairs the last node with the first, so the closing road counts as a step
        // too.
        const TesmoNode* q = cycle.at((i + 1) % size).get();
        if (!p || !q) continue;
        if ((p->name == a && q->name == b) || (p->name == b && q->name == a)) return true;
    }
    return false;
}

const Material& LineMaterial(std::unique_ptr<Material>& slot, Color c) {
    // The material is made on first use and kept in the slot; the colour passed on later calls has
    // no effect.
    if (!slot) {
        slot = std::make_unique<Material>();
        slot->color = c;
    }
    return *slot;
}

}  // namespace

// Copies the graph into plain indices. A node's index is its position in masterGraph, which is
// what lets ToNodes turn the extraction's numbers straight back into nodes.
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
        // When two nodes share a name, emplace keeps the first, and roads to that name lead there.
        if (node) index.emplace(node->name, static_cast<int>(network.nodes.size()) - 1);
    }
    // A second pass is needed because a node may name a neighbour that stands later in
    // masterGraph; the index has to be complete first.
    for (std::size_t i = 0; i < masterGraph.size(); ++i) {
        const TesmoNode* node = masterGraph.at(i).get();
        if (!node) continue;
        for (const Ref<TesmoNode>& k : node->adjacentNodes) {
            if (!k) continue;
            auto it = index.find(k->name);
            // A neighbour whose name is not in masterGraph is left out, so the network holds no
            // index outside its node list.
            if (it != index.end()) network.nodes[i].adjacentNodes.push_back(it->second);
        }
    }
    return network;
}

namespace {

NodeCycle ToNodes(const List<Ref<TesmoNode>>& masterGraph, std::span<const int> list) {
    NodeCycle cycle;
    cycle.reserve(list.size());
    for (int i : list) cycle.push_back(masterGraph.at(static_cast<std::size_t>(i)));
    return cycle;
}

List<NodeCycle> ToNodes(const List<Ref<TesmoNode>>& masterGraph, const NodeLists& lists) {
    List<NodeCycle> out;
    out.reserve(lists.Count());
    for (std::size_t c = 0; c < lists.Count(); ++c) out.push_back(ToNodes(masterGraph, lists[c]));
    return out;
}

}  // namespace

// Takes the cheapest of three ways: nothing touched keeps the list, a local update patches it, and
// otherwise the extraction starts afresh and the list is copied whole. The flags set here tell
// MatchCells whether it may patch the cells in the same way.
const List<NodeCycle>& TesmoGraph::FindCycles() {
    if (!blocks_) blocks_ = std::make_unique<BlockCache>();
    BlockCache& b = *blocks_;
    const std::size_t before = b.extraction.Count();
    // Read before the flags are cleared. After two searches with no cell update between them this
    // is false the second time, because the cells would then be two edits behind and `change`
    // describes only the last one.
    const bool cellsFollowed = b.cellsFollowCycles && b.cyclesMatch;
    b.cellsFollowCycles = b.cellsOneEditBehind = false;
    // Cleared up front, so that a search that finds nothing touched leaves an empty change and not
    // the previous one.
    b.change = {};
    b.fallback.clear();
    std::vector<int> touched;
    bool local = false;
    // When the mirror cannot follow masterGraph node by node, both the extraction and the mirror
    // restart from a fresh network. Reset comes first because Rebuild takes the network over by
    // move.
    if (!b.mirror.Sync(masterGraph, touched)) {
        RoadNetwork network = Network();
        b.extraction.Reset(network);
        b.mirror.Rebuild(masterGraph, std::move(network));
        b.fallback = "nodes were removed or replaced since the last search";
    } else if (touched.empty()) {
        local = true;
    } else if (b.extraction.Update(b.mirror.network(), touched)) {
        local = true;
        b.change = b.extraction.LastChange();
    } else {
        b.fallback = b.extraction.FallbackReason();
    }
    // Patching is right only if `cycles` still is the list the last search left; its size is
    // checked against the extraction's count from before the update.
    if (local && b.cyclesMatch && cycles.size() == before) {
        // Removed positions refer to the old list, so they are erased from the back: with 1 and 4
        // to go, erasing 1 first would shift 4 to 3.
        for (auto it = b.change.removed.rbegin(); it != b.change.removed.rend(); ++it)
            cycles.erase(cycles.begin() + *it);
        // Added positions refer to the finished list, so insertion follows the erasing and runs
        // forwards. Five blocks losing 1 and 4 and gaining one at 2 become three, then four.
        for (int at : b.change.added)
            cycles.insert(cycles.begin() + at,
                          ToNodes(masterGraph, b.extraction.Cycle(static_cast<std::size_t>(at))));
        b.cellsOneEditBehind = cellsFollowed;
    } else {
        if (local) b.fallback = "the list of blocks was changed from outside";
        local = false;
        cycles = ToNodes(masterGraph, b.extraction.Cycles());
        filaments = ToNodes(masterGraph, b.extraction.Filaments());
    }
    b.local = local;
    b.cyclesMatch = true;
    return cycles;
}

bool TesmoGraph::LastSearchStayedLocal() const {
    return blocks_ && blocks_->local;
}

// Empty when the last search stayed local or none has run yet; otherwise the reason the whole list
// was rebuilt.
std::string TesmoGraph::LastSearchFallback() const {
    return blocks_ ? blocks_->fallback : std::string();
}

// Makes the object and sets its cycle and graph but builds no content; that waits for
// UpdateNewCell. The number only goes into the object's name.
GraphCell& TesmoGraph::MakeCell(const NodeCycle& cycle, int number) {
    Scene& scene = object().scene();
    SceneObject& holder = scene.CreateObject("Cell" + std::to_string(number), cellsHolder.get());
    holder.SetTag(cellTag);
    const int layer = Layers::NameToLayer(cellTag);
    // A tag without a layer of the same name gives a negative index, and the object then keeps its
    // default layer.
    if (layer >= 0) holder.SetLayer(layer);
    GraphCell* cell = nullptr;
    if (const ComponentType* type = ComponentTypes::Find(GraphCell::kCellType)) {
        std::unique_ptr<Component> made = type->make();
        // The registered type is attached only if it really is a GraphCell; otherwise the
        // component is dropped here and the plain cell below takes its place.
        if (dynamic_cast<GraphCell*>(made.get()))
            cell = static_cast<GraphCell*>(&holder.Attach(std::move(made)));
    }
    if (!cell) cell = &holder.AddComponent<GraphCell>();
    cell->cycleNodes = cycle;
    cell->graph = this;
    return *cell;
}

// Requires `cells` and runtimeCycles to match the block list from before the change, with no cell
// absent; MatchCells checks this before calling. Returns only the cells newly made.
std::vector<GraphCell*> TesmoGraph::MatchChangedCells(const CycleChange& change) {
    // As the whole comparison below would, limited to the blocks that changed: a cell of a
    // block that went keeps the first new block with its boundary, or is destroyed at once.
    std::vector<std::vector<std::string>> addedKeys;
    for (int at : change.added) addedKeys.push_back(CycleKey(cycles.at(at)));
    std::vector<GraphCell*> placed(change.added.size(), nullptr);
    // These are positions in the old list, so the cells must be read before the erasing below
    // moves them.
    for (int at : change.removed) {
        GraphCell* cell = cells.at(at).get();
        const std::vector<std::string> key = CycleKey(cell->cycleNodes);
        std::size_t j = 0;
        while (j < addedKeys.size() && (placed[j] || key.empty() || addedKeys[j] != key)) ++j;
        if (j < addedKeys.size()) {
            // A taken place is skipped by the search above, so two cells with the same boundary
            // cannot claim one block.
            placed[j] = cell;
        } else {
            cell->object().scene().DestroyAtOnce(cell->object());
        }
    }
    // A kept cell leaves the list here too and comes back at its new position below. Both lists
    // are edited alike, so that index i means the same block in each.
    for (auto it = change.removed.rbegin(); it != change.removed.rend(); ++it) {
        cells.erase(cells.begin() + *it);
        runtimeCycles.erase(runtimeCycles.begin() + *it);
    }
    std::vector<GraphCell*> made;
    for (std::size_t j = 0; j < change.added.size(); ++j) {
        const int at = change.added[j];
        GraphCell* cell = placed[j];
        if (!cell) {
            cell = &MakeCell(cycles.at(at), at);
            made.push_back(cell);
        }
        cells.insert(cells.begin() + at, Ref<GraphCell>(cell));
        runtimeCycles.insert(runtimeCycles.begin() + at, cycles.at(at));
    }
    return made;
}

void TesmoGraph::UpdateCells(const List<NodeCycle>& newCycles) {
    // Only new cells are built; a cell that kept its block also keeps its content.
    for (GraphCell* cell : MatchCells(newCycles)) UpdateNewCell(*cell);
}

// Like UpdateCells, but leaves the building to the caller, who gets the new cells to pass to
// UpdateNewCell.
List<Ref<GraphCell>> TesmoGraph::PlaceCells(const List<NodeCycle>& newCycles) {
    List<Ref<GraphCell>> made;
    for (GraphCell* cell : MatchCells(newCycles)) made.push_back(cell);
    return made;
}

void TesmoGraph::UpdateNewCell(GraphCell& cell) {
    // The hook is optional and runs before the build, so what it sets on the cell is there when
    // UpdateCell runs.
    if (prepareCell) prepareCell(cell);
    cell.UpdateCell();
}

// Brings the cells into line with newCycles and returns those newly made, without building them.
// The short way patches the last change; the full way compares every boundary by key.
std::vector<GraphCell*> TesmoGraph::MatchCells(const List<NodeCycle>& newCycles) {
    // Compares addresses, not contents: the recorded change applies only to the graph's own
    // `cycles`, so even an equal copy goes the full way.
    const bool ownList = blocks_ && &newCycles == &cycles && blocks_->cyclesMatch;
    if (ownList && blocks_->cellsOneEditBehind) {
        const CycleChange& change = blocks_->change;
        // The block count before the edit: 4 blocks now, with 2 removed and 1 added, means 5 cells
        // are expected. Another count or an absent cell means the lists were altered, and the full
        // comparison follows.
        const std::size_t size = cycles.size() + change.removed.size() - change.added.size();
        bool alive = cells.size() == size && runtimeCycles.size() == size;
        for (std::size_t i = 0; alive && i < cells.size(); ++i)
            alive = cells.at(i).get() != nullptr;
        if (alive) {
            // Cleared so that the same change cannot be applied to the cells twice.
            blocks_->cellsOneEditBehind = false;
            std::vector<GraphCell*> made = MatchChangedCells(change);
            blocks_->cellsFollowCycles = true;
            return made;
        }
    }
    // The blocks wanted, by key: the positions in newCycles that have each.
    std::map<std::vector<std::string>, std::vector<std::size_t>> wanted;
    std::vector<std::vector<std::string>> keys;
    keys.reserve(newCycles.size());
    for (std::size_t i = 0; i < newCycles.size(); ++i) {
        keys.push_back(CycleKey(newCycles.at(i)));
        // Several blocks may share a key, so their positions queue up in order and each matching
        // cell takes the front one.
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
    // Refilled in the order of newCycles, so that cell i belongs to block i whatever order the
    // cells had before.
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
    if (blocks_) {
        blocks_->cellsOneEditBehind = false;
        // After a list from elsewhere the cells no longer follow `cycles`, which bars the short
        // way until a full match against `cycles` itself.
        blocks_->cellsFollowCycles = ownList;
    }
    return made;
}

void TesmoGraph::UpdateRoadCell(const TesmoRoad& road) {
    if (!road.srtNode || !road.dstNode) return;
    // The step is looked for in both directions, because the blocks on the two sides of a road run
    // along it in opposite directions.
    for (const Ref<GraphCell>& c : cells)
        if (c && HasStep(c->cycleNodes, road.srtNode->name, road.dstNode->name)) c->UpdateCell();
}

void TesmoGraph::UpdateNodesCell(const TesmoNode& movedNode) {
    for (const Ref<GraphCell>& c : cells)
        if (c && HoldsName(c->cycleNodes, movedNode.name)) c->UpdateCell();
}

// Draws the lines that are switched on, from current node positions, so they follow a moved node
// without a new search.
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
            // Four nodes give four segments when closed and three when open. The test for zero
            // keeps the unsigned size - 1 from wrapping round on an empty list.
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
