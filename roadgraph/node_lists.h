// Lists of node indices stored back to back: the cycles and filaments that the cycle
// extraction hands to the road graph. One allocation for all lists instead of one per list.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace korvel {

class NodeLists {
  public:
    std::size_t Count() const { return ends_.size(); }
    bool Empty() const { return ends_.empty(); }
    std::span<const int> operator[](std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
        return {nodes_.data() + begin, ends_[i] - begin};
    }
    void Append(std::span<const int> list) {
        nodes_.insert(nodes_.end(), list.begin(), list.end());
        ends_.push_back(nodes_.size());
    }
    void Clear() {
        nodes_.clear();
        ends_.clear();
    }
    std::vector<std::vector<int>> ToVectors() const {
        std::vector<std::vector<int>> out;
        out.reserve(Count());
        for (std::size_t i = 0; i < Count(); ++i)
            out.emplace_back((*this)[i].begin(), (*this)[i].end());
        return out;
    }

  private:
    std::vector<int> nodes_;
    std::vector<std::size_t> ends_;
};

}  // namespace korvel
