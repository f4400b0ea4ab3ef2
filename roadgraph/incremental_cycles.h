// The city blocks of a road network kept up to date edit by edit. A full extraction
// (TesmoMCB::ExtractCells) walks every block; after an edit that changed a few nodes (a road
// added or removed, a node moved) only the blocks round those nodes are walked again, and the
// result is the one a full extraction would give: the same cycles, each from the same start
// node in the same direction, in the same order.
//
// What makes that hold: a block whose boundary is a simple ring of roads (no dead end into it,
// no corner passed twice) comes out of the full extraction as the face walk round it, started
// at its lowest node in `untested` order (x, then z, then index), and the blocks are listed by
// that start node and then by the start angle of their first road, largest first. Where the
// edit touches anything else (a dead end, a block with a branch spliced in or a corner passed
// twice, a node with a road that is not listed at both ends), the update falls back to a full
// extraction and says why.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "roadgraph/cycle_extraction.h"
#include "roadgraph/node_lists.h"
#include "roadgraph/road_network.h"

namespace korvel {

// How the list of cycles changed in a local update.
struct CycleChange {
    std::vector<int> removed;  // positions in the list before the update, ascending
    std::vector<int> added;    // positions in the list after it, ascending
};

class IncrementalCycles {
  public:
    // A full extraction of network, remembered for the updates that follow.
    void Reset(const RoadNetwork& network);
    // network is the one last seen after changes confined to the nodes in touched: their
    // positions or neighbour lists (both ends of an added or removed road; a moved node). Nodes
    // may have been appended at the end. Re-extracts the blocks round the touched nodes, or
    // the whole network when a local result could differ; true when it stayed local.
    bool Update(const RoadNetwork& network, std::span<const int> touched);

    std::size_t Count() const { return order_.size(); }
    // The cycle at a position of the list, in network indices.
    std::span<const int> Cycle(std::size_t position) const;
    NodeLists Cycles() const;
    const NodeLists& Filaments() const { return filaments_; }
    // What the last Update changed, when it stayed local.
    const CycleChange& LastChange() const { return change_; }
    // Why the last Update extracted everything (empty when it stayed local or after Reset).
    const std::string& FallbackReason() const { return fallback_; }

  private:
    // The list order: start node in `untested` order, then the first road's start angle,
    // largest first.
    struct Key {
        float x = 0, z = 0;  // the start node's position, not-a-number read as infinity
        int start = 0;
        float angle = 0;
    };
    struct Entry {
        std::vector<int> nodes;
        Key key;
        bool simple = false;  // a ring of distinct nodes, nothing spliced in
    };
    static bool Before(const Key& a, const Key& b);
    Key KeyOf(const RoadNetwork& network, int start, int second) const;
    bool LowerStart(const RoadNetwork& network, int a, int b) const;
    bool Fallback(const RoadNetwork& network, std::string reason);
    int Store(Entry entry);
    void Link(int id);
    void Unlink(int id);
    int FindPosition(const Key& key) const;

    std::vector<Entry> pool_;
    std::vector<int> free_;
    std::vector<int> order_;                  // ids of pool_ in list order
    std::vector<std::vector<int>> incident_;  // node -> ids of the cycles through it
    std::vector<char> onFilament_;
    NodeLists filaments_;
    int orientation_ = 0;  // sign of the (x, z) area of the blocks; 0 when not one sign
    bool orderKnown_ = false;
    CycleChange change_;
    std::string fallback_;
};

}  // namespace korvel
