// The road graph's network as plain data, kept in step with its nodes between two searches
// for blocks. Nodes tell their graph when their position or neighbours change (TesmoNode's
// operations, TesmoGraph::NodeChanged); Sync checks that the node list itself is as it was
// (one handle compare per node, no node read), brings the copy of the changed nodes up to
// date and names them, so that the blocks are walked again only round them. Building the
// network afresh by names costs far more.
#pragma once

#include <string>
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
    // A node whose position or neighbour list changed since the last Sync.
    void MarkChanged(const TesmoNode& node) { changed_.push_back(&node); }
    // Brings the copy up to date with nodes and appends to touched the indices whose
    // position or neighbours changed (new nodes at the end included). False, with the copy
    // unusable until the next Rebuild, when a node was removed or replaced, a neighbour is
    // not among the nodes, or two nodes share a name: the copy by names could differ then.
    bool Sync(const List<Ref<TesmoNode>>& nodes, std::vector<int>& touched);
    bool valid() const { return valid_; }
    const RoadNetwork& network() const { return network_; }

  private:
    bool Neighbours(const TesmoNode& node, std::vector<int>& out) const;
    bool Append(const TesmoNode* node, Handle handle);

    RoadNetwork network_;
    std::vector<Handle> handles_;
    std::vector<const TesmoNode*> nodes_;
    std::unordered_map<const TesmoNode*, int> index_;
    std::unordered_map<std::string, int> names_;
    std::vector<const TesmoNode*> changed_;
    bool valid_ = false;
};

}  // namespace korvel
