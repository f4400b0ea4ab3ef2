/*
 * Turns the live road graph into a plain design record and raises a graph from such a record. The
 * rebuild runs in a fixed order, since each stage needs the one before: nodes, roads between them,
 * neighbour order, then the blocks found in the network and their cells. Names link the stages,
 * because the rebuilt nodes are new objects. Old cells can be set aside first and handed back to
 * blocks that have not changed.
 */
#include "roadgraph/city/graph_design.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "engine/scene/scene.h"
#include "roadgraph/city/tesmo_cell.h"
#include "roadgraph/tesmo_graph.h"

namespace korvel {

namespace {

// The straight road ConnectNodes lays between its two nodes.
List<Vector3> StraightRoad(Vector3 a, Vector3 b) {
    // The inner points lie at one and three quarters: from 0 to 12 the road is 0, 3, 9, 12.
    // DesignFromGraph compares with exact equality, so a change to this arithmetic would make
    // straight roads count as shaped ones.
    const Vector3 m = (a + b) * 0.5f;
    return {a, (a + m) * 0.5f, (m + b) * 0.5f, b};
}

// The number of a name "V" + number, or -1.
int NodeNumber(const std::string& name) {
    // The whole rest of the name must be a number: "V12" gives 12, while "V", "V12a" and "V-1"
    // give -1. Leading zeros are lost, so "V07" gives 7.
    if (name.size() < 2 || name[0] != 'V') return -1;
    int number = -1;
    const char* end = name.data() + name.size();
    const auto [ptr, ec] = std::from_chars(name.data() + 1, end, number);
    return ec == std::errc() && ptr == end && number >= 0 ? number : -1;
}

std::vector<std::string> Names(const List<Ref<TesmoNode>>& nodes) {
    std::vector<std::string> names;
    for (const Ref<TesmoNode>& n : nodes)
        if (n) names.push_back(n->name);
    return names;
}

// The graph's cells, taken out before it is cleared: a block that comes back with the same
// nodes in the same order at the same places and the same parameters gets its old cell back
// (its lots and buildings would come out the same), so an undo does not plan every block
// again. Those not claimed are destroyed.
class OldCells {
  public:
    // Names and positions are copied here because the comparison in Claim happens after the graph
    // has been cleared and filled with new nodes.
    explicit OldCells(TesmoGraph& g) {
        for (const Ref<GraphCell>& c : g.cells) {
            auto* cell = dynamic_cast<TesmoCell*>(c.get());
            if (!cell) continue;
            Entry e{cell, {}, {}};
            for (const Ref<TesmoNode>& n : cell->cycleNodes)
                if (n) {
                    e.names.push_back(n->name);
                    e.positions.push_back(n->position);
                }
            entries_.push_back(std::move(e));
        }
        g.cells.clear();  // ClearGraph leaves them standing now
    }
    // Runs on every way out of the rebuild, a refused node or road included, so unclaimed cells do
    // not linger in the scene.
    ~OldCells() {
        for (const Entry& e : entries_)
            if (e.cell) e.cell->object().scene().DestroyAtOnce(e.cell->object());
    }
    // A copy would destroy the same cells a second time.
    OldCells(const OldCells&) = delete;
    OldCells& operator=(const OldCells&) = delete;

    // Matches names and positions in order and with exact equality, so the same block listed from
    // another starting node does not match. Returns null when no cell fits.
    TesmoCell* Claim(const NodeCycle& cycle, const CellParameters& p, bool roadHeight) {
        std::vector<std::string> names;
        std::vector<Vector3> positions;
        for (const Ref<TesmoNode>& n : cycle)
            if (n) {
                names.push_back(n->name);
                positions.push_back(n->position);
            }
        for (Entry& e : entries_)
            if (e.cell && e.names == names && e.positions == positions &&
                e.cell->lotsUseRoadHeight == roadHeight &&
                SameCellParameters(e.cell->parameters, p)) {
                TesmoCell* cell = e.cell;
                // Marks the entry as claimed: it cannot be handed out twice, and the destructor
                // passes over it.
                e.cell = nullptr;
                return cell;
            }
        return nullptr;
    }

  private:
    struct Entry {
        TesmoCell* cell;
        std::vector<std::string> names;
        std::vector<Vector3> positions;
    };
    std::vector<Entry> entries_;
};

}  // namespace

// Exact comparison, field by field. A parameter added to CellParameters belongs here too, or Claim
// would hand back a cell whose new parameter differs.
bool SameCellParameters(const CellParameters& a, const CellParameters& b) {
    return a.buildingType == b.buildingType && a.growthRate == b.growthRate &&
           a.roadWidth == b.roadWidth && a.seedValue == b.seedValue && a.minDegree == b.minDegree &&
           a.maxDegree == b.maxDegree && a.minSegmentSize == b.minSegmentSize &&
           a.maxSegmentSize == b.maxSegmentSize && a.snapSize == b.snapSize &&
           a.connectivity == b.connectivity;
}

CityDesign DesignFromGraph(const TesmoGraph& graph) {
    CityDesign d;
    d.nodeCount = graph.nodeCount;
    for (const Ref<TesmoNode>& n : graph.masterGraph)
        if (n) d.nodes.push_back({n->name, n->position, Names(n->adjacentNodes)});
    // The design holds one segment length and one flatten amount for the whole network, and they
    // come from the first road recorded. Without roads the design's defaults stand.
    bool first = true;
    for (const TesmoEdge& e : graph.graphEdges) {
        const SceneObject* object = graph.FindRoad(e.name);
        const TesmoRoad* road = object ? object->GetComponent<TesmoRoad>() : nullptr;
        // An edge whose road object is gone, or whose road lacks an end node, is left out of the
        // design.
        if (!road || !road->srtNode || !road->dstNode) continue;
        DesignRoad r{road->srtNode->name, road->dstNode->name, road->roadWidth, {}};
        // Empty control points stand for a straight road, and the rebuild then leaves the road as
        // ReconnectNodes made it.
        if (road->cpPoints != StraightRoad(road->srtNode->position, road->dstNode->position))
            r.controlPoints.assign(road->cpPoints.begin(), road->cpPoints.end());
        d.roads.push_back(std::move(r));
        if (first) {
            d.generation.roadSegmentLength = road->roadSegmentLength;
            d.generation.flattenAmount = road->flattenAmount;
            first = false;
        }
    }
    for (const Ref<GraphCell>& c : graph.cells) {
        const auto* cell = dynamic_cast<const TesmoCell*>(c.get());
        if (!cell) continue;
        d.cells.push_back({Names(cell->cycleNodes), cell->Parameters(), cell->lotsUseRoadHeight});
    }
    d.generation.lotDeviance = graph.lotDeviance;
    d.generation.edgeOffset = graph.edgeOffset;
    d.generation.useStopSigns = graph.useStopSigns;
    return d;
}

bool RebuildGraphFromDesign(TesmoGraph& g, const CityDesign& d, float nodeScale, std::string& error,
                            bool keepCells) {
    // Must come before ClearGraph, which would otherwise meet the old cells still in the graph's
    // list. It lives until the function returns, so unclaimed cells go only then.
    std::optional<OldCells> old;
    if (keepCells) old.emplace(g);
    g.ClearGraph();
    g.lotDeviance = d.generation.lotDeviance;
    g.edgeOffset = d.generation.edgeOffset;
    g.useStopSigns = d.generation.useStopSigns;
    // Keyed by the design's name for a node, which can differ from the name the graph gives it.
    std::unordered_map<std::string, Ref<TesmoNode>> made;
    std::unordered_set<std::string> taken;  // the graph's node names so far
    // The highest next node number seen so far; nodes may come in any order, so the graph's own
    // counter can step back.
    int next = 0;
    for (std::size_t i = 0; i < d.nodes.size(); ++i) {
        const DesignNode& n = d.nodes[i];
        const int number = NodeNumber(n.name);
        if (number >= 0) g.nodeCount = number;
        // Two names can carry one number: after "V7", a "V07" would ask for 7 again and takes the
        // number in next instead.
        if (number >= 0 && taken.count("V" + std::to_string(number))) g.nodeCount = next;
        Ref<TesmoNode> node = g.NewMasterNode(n.position, nodeScale);
        // A node whose name is already in use counts as refused too, since names must tell nodes
        // apart.
        if (!node || !taken.insert(node->name).second) {
            error = "/nodes/" + std::to_string(i) + ": the road graph refused the node";
            return false;
        }
        next = std::max(next, g.nodeCount);
        made.emplace(n.name, node);
    }
    // Never below the recorded counter: with V9 as the highest node and a recorded count of 12,
    // the next new node starts from 12, so numbers of deleted nodes are not used again.
    g.nodeCount = std::max(next, d.nodeCount);
    for (std::size_t i = 0; i < d.roads.size(); ++i) {
        const DesignRoad& r = d.roads[i];
        auto a = made.find(r.a), b = made.find(r.b);
        if (a == made.end() || b == made.end() || !a->second || !b->second ||
            !g.ReconnectNodes(*a->second, *b->second, r.width, d.generation.roadSegmentLength,
                              d.generation.flattenAmount)) {
            error = "/roads/" + std::to_string(i) + ": the road graph refused the road " + r.a +
                    " - " + r.b;
            return false;
        }
        // The last entry of g.roads is taken to be the road just connected, so nothing may add a
        // road in between.
        if (r.controlPoints.empty() || g.roads.empty()) continue;
        if (auto* road = g.roads.back() ? g.roads.back()->GetComponent<TesmoRoad>() : nullptr) {
            List<Vector3> points(r.controlPoints.begin(), r.controlPoints.end());
            // The ends stay at the nodes, whichever way round the points run (a moved node's
            // road runs from the moved node).
            const Vector3 pa = a->second->position, pb = b->second->position;
            const bool fromA = Distance(points.front(), pa) <= Distance(points.front(), pb);
            points.front() = fromA ? pa : pb;
            points.back() = fromA ? pb : pa;
            road->ReplotRoad(std::move(points));
            road->UpdateRoadNodes();
        }
    }
    // The neighbour order as recorded, where it lists the same neighbours.
    for (const DesignNode& n : d.nodes) {
        TesmoNode& node = *made.at(n.name);
        std::vector<std::string> have = Names(node.adjacentNodes), want = n.neighbours;
        std::sort(have.begin(), have.end());
        std::sort(want.begin(), want.end());
        // Compared as sorted lists: recorded V3, V1 against the graph's V1, V3 puts V3 first
        // again. A missing or extra neighbour leaves the graph's own order. This is done before
        // FindCycles, so the search sees the recorded order.
        if (want.empty() || have != want) continue;
        List<Ref<TesmoNode>> ordered;
        for (const std::string& name : n.neighbours) ordered.push_back(made.at(name));
        node.adjacentNodes = std::move(ordered);
        g.NodeChanged(node);
    }
    // Searched also when the network is too small for a block: the blocks of the network the
    // graph held before must not stay behind in its list.
    const List<NodeCycle>& cycles = g.FindCycles();
    // Without blocks there are no cells to make, and any cells set aside are destroyed on return.
    if (cycles.empty()) return true;
    // Cell entries name the design's nodes, which differ from the graph's only where a design
    // name was not "V" + number.
    std::unordered_map<const TesmoNode*, std::string> designName;
    for (const auto& [name, node] : made) designName.emplace(node.get(), name);
    // Finds the design's cell for a block, or null when it has none; both users below then fall
    // back to cellDefaults and no road height.
    auto entryOf = [&](const NodeCycle& cycle) {
        std::vector<std::string> names;
        for (const Ref<TesmoNode>& n : cycle)
            if (n) {
                auto it = designName.find(n.get());
                names.push_back(it == designName.end() ? n->name : it->second);
            }
        return FindDesignCell(d, names);
    };
    if (old)
        for (const NodeCycle& cycle : cycles) {
            const DesignCell* entry = entryOf(cycle);
            if (TesmoCell* cell = old->Claim(cycle, entry ? entry->parameters : d.cellDefaults,
                                             entry ? entry->lotsUseRoadHeight : false)) {
                // The kept cell still refers to the nodes from before the clearing, so it is given
                // the new ones. It joins the list before UpdateCells runs, which is how it is kept
                // and not made again.
                cell->cycleNodes = cycle;
                g.cells.push_back(cell);
            }
        }
    // Gives a cell its recorded parameters while UpdateCells works, by the same rule as the claim
    // above.
    g.prepareCell = [&](GraphCell& cell) {
        auto* tesmo = dynamic_cast<TesmoCell*>(&cell);
        if (!tesmo) return;
        const DesignCell* entry = entryOf(cell.cycleNodes);
        tesmo->parameters = entry ? entry->parameters : d.cellDefaults;
        tesmo->lotsUseRoadHeight = entry ? entry->lotsUseRoadHeight : false;
    };
    g.UpdateCells(cycles);
    // The hook refers to locals of this call, so it must not outlive it.
    g.prepareCell = nullptr;
    return true;
}

}  // namespace korvel
