#include "roadgraph/network_mirror.h"

#include <utility>

namespace korvel {

void NetworkMirror::Rebuild(const List<Ref<TesmoNode>>& nodes, RoadNetwork network) {
    network_ = std::move(network);
    nodes_.clear();
    index_.clear();
    names_.clear();
    valid_ = true;
    for (const Ref<TesmoNode>& n : nodes) {
        const TesmoNode* node = n.get();
        const int i = static_cast<int>(nodes_.size());
        nodes_.push_back(node);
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

bool NetworkMirror::Append(const TesmoNode* node) {
    const int i = static_cast<int>(nodes_.size());
    nodes_.push_back(node);
    network_.nodes.push_back(
        {node ? node->name : std::string(), node ? node->position : Vector3{}, {}});
    if (!node) return true;
    return index_.emplace(node, i).second && names_.emplace(node->name, i).second;
}

bool NetworkMirror::Sync(const List<Ref<TesmoNode>>& nodes, std::vector<int>& touched) {
    if (!valid_ || nodes.size() < nodes_.size()) return valid_ = false;
    const std::size_t known = nodes_.size();
    for (std::size_t i = known; i < nodes.size(); ++i)
        if (!Append(nodes.at(i).get())) return valid_ = false;
    std::vector<int> scratch;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const TesmoNode* node = nodes.at(i).get();
        if (node != nodes_[i]) return valid_ = false;
        if (!node) continue;
        NetworkNode& copy = network_.nodes[i];
        bool same = i < known && node->position == copy.position;
        if (same) {
            std::size_t j = 0;
            for (const Ref<TesmoNode>& k : node->adjacentNodes) {
                const TesmoNode* neighbour = k.get();
                if (!neighbour) continue;
                if (j >= copy.adjacentNodes.size() || nodes_[copy.adjacentNodes[j]] != neighbour) {
                    same = false;
                    break;
                }
                ++j;
            }
            same = same && j == copy.adjacentNodes.size();
        }
        if (same) continue;
        if (!Neighbours(*node, scratch)) return valid_ = false;
        copy.position = node->position;
        copy.adjacentNodes = scratch;
        touched.push_back(static_cast<int>(i));
    }
    return true;
}

}  // namespace korvel
