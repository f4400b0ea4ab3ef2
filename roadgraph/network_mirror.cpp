#include "roadgraph/network_mirror.h"

#include <algorithm>
#include <utility>

namespace korvel {

void NetworkMirror::Rebuild(const List<Ref<TesmoNode>>& nodes, RoadNetwork network) {
    network_ = std::move(network);
    handles_.clear();
    nodes_.clear();
    index_.clear();
    names_.clear();
    changed_.clear();
    valid_ = true;
    for (const Ref<TesmoNode>& n : nodes) {
        const TesmoNode* node = n.get();
        const int i = static_cast<int>(nodes_.size());
        nodes_.push_back(node);
        handles_.push_back(node ? n.handle() : Handle{});
        if (!node) continue;
        valid_ = valid_ && index_.emplace(node, i).second && names_.emplace(node->name, i).second;
    }
    // Every neighbour must be a node of the list, or the pointers could not stand for names.
    std::vector<int> scratch;
    for (const TesmoNode* node : nodes_)
        if (node && valid_) valid_ = Neighbours(*node, scratch);
}

bool NetworkMirror::Neighbours(const TesmoNode& node, std::vector<int>& out) const {
    out.clear();
    for (const Ref<TesmoNode>& k : node.adjacentNodes) {
        const TesmoNode* neighbour = k.get();
        if (!neighbour) continue;
        auto it = index_.find(neighbour);
        if (it == index_.end()) return false;
        out.push_back(it->second);
    }
    return true;
}

bool NetworkMirror::Append(const TesmoNode* node, Handle handle) {
    const int i = static_cast<int>(nodes_.size());
    nodes_.push_back(node);
    handles_.push_back(node ? handle : Handle{});
    network_.nodes.push_back(
        {node ? node->name : std::string(), node ? node->position : Vector3{}, {}});
    if (!node) return true;
    changed_.push_back(node);
    return index_.emplace(node, i).second && names_.emplace(node->name, i).second;
}

bool NetworkMirror::Sync(const List<Ref<TesmoNode>>& nodes, std::vector<int>& touched) {
    const std::size_t known = handles_.size();
    if (!valid_ || nodes.size() < known) return valid_ = false;
    // Nodes are destroyed only as they leave the list (DestroyMasterNode, ClearGraph), so a
    // node removed or replaced shows as another handle in its place; only then could a
    // changed node's pointer be stale, so this comes first.
    for (std::size_t i = 0; i < known; ++i)
        if (nodes.at(i).handle() != handles_[i]) return valid_ = false;
    for (std::size_t i = known; i < nodes.size(); ++i)
        if (!Append(nodes.at(i).get(), nodes.at(i).handle())) return valid_ = false;
    std::vector<int> scratch;
    for (const TesmoNode* node : changed_) {
        auto it = index_.find(node);
        if (it == index_.end()) continue;  // not a node of the list (a move test's own)
        NetworkNode& copy = network_.nodes[it->second];
        if (!Neighbours(*node, scratch)) return valid_ = false;
        if (node->position == copy.position && scratch == copy.adjacentNodes) continue;
        copy.position = node->position;
        copy.adjacentNodes = scratch;
        touched.push_back(it->second);
    }
    changed_.clear();
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    return true;
}

}  // namespace korvel
