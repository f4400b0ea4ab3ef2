// The road graph's network as plain data, kept in step with its nodes between two searches
// for blocks: Sync compares every node's position and neighbours with the copy, brings the
// copy up to date and names the nodes that changed, so that the blocks are walked again only
// round them. Comparing pointers costs far less than building the network afresh by names.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/list.h"
#include "engine/scene/ref.h"
#include "roadgraph/road_network.h"
#include "roadgraph/tesmo_node.h"

namespace korvel {

class NetworkMirror {
  public:
    // Takes network, built from nodes by TesmoGraph::Network, as the copy.
    void Rebuild(const List<Ref<TesmoNode>>& nodes, RoadNetwork network);
    // Brings the copy up to date with nodes and appends to touched the indices whose
    // position or neighbours changed (new nodes at the end included). False, with the copy
    // unusable until the next Rebuild, when a node was removed or replaced, a neighbour is
    // not among the nodes, or two nodes share a name: the copy by names could differ then.
    bool Sync(const List<Ref<TesmoNode>>& nodes, std::vector<int>& touched);
    bool valid() const { return valid_; }
    void Invalidate() { valid_ = false; }
    const RoadNetwork& network() const { return network_; }

  private:
    bool Neighbours(const TesmoNode& node, std::vector<int>& out) const;
    bool Append(const TesmoNode* node);

    RoadNetwork network_;
    std::vector<const TesmoNode*> nodes_;
    std::unordered_map<const TesmoNode*, int> index_;
    std::unordered_map<std::string, int> names_;
    bool valid_ = false;
};

}  // namespace korvel
