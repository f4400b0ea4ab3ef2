// Primitive extraction with indices in place of name look-ups: node copies are slots of flat
// arrays numbered in `untested` order (x, then z), so `untested` is a removed flag and a
// cursor (nodes only ever leave it); marks are walk stamps, and the cycle-edge test is one
// flag per road. Results are handed back in the network's own indices.
//
// One case is handled differently from the textbook extraction. When the walk from the start
// node meets a node it already passed, the textbook takes the start node to lie on a filament
// and removes a chain from there. That holds only when the start road is a bridge. When it is
// not, the walk is going round a real block whose boundary passes through some node twice (a
// smaller block touching it from inside at one corner, or one hanging in on a path), and
// removing the chain would merge that block into the outside unseen. So the walk carries on
// round the face until it is back at the start node: arriving over the start road itself
// proves the road a bridge and the textbook removal follows; otherwise the closed walk, with
// its repeated nodes, is the block, unless a dead end was passed, which is peeled off first
// as the ordinary dead-end case would.
#include "roadgraph/primitive_extraction.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

#include "roadgraph/face_turns.h"

namespace korvel {

namespace {

constexpr int kNone = -1;

class PrimitiveExtractor {
  public:
    PrimitiveExtractor(const RoadNetwork& network, const CheckedAdjacency& adjacency);
    Primitives Run();

  private:
    enum class WalkEnd { kClosed, kDeadEnd, kBridge };

    int Degree(int n) const { return degree_[n]; }
    int Neighbour(int n, int i) const { return neighbour_[first_[n] + i]; }
    int Slot(int a, int b) const;
    bool IsCycleEdge(int a, int b) const { return cycleEdge_[road_[Slot(a, b)]] != 0; }
    void RemoveEdge(int a, int b);
    void DropSlot(int n, int b);
    void RemoveFromUntested(int n) { removed_[n] = 1; }
    void FlushFilament();

    int GetClockWiseMost(int n) const;
    int GetCounterClockWiseMost(int prev, int cur) const;

    void ExtractPrimitive(int start);
    WalkEnd FinishWalk(int start, int v1, int vprev, int vcurr, int& deadEnd);
    void TakeDeadEnd(int deadEnd);
    void TakeCycle(int start, int v1);
    void TakeChainFrom(int start, int v1);
    void ExtractFilament(int a, int b);

    void AppendOriginal(NodeLists& lists, const std::vector<int>& ranks);

    std::vector<int> order_;  // order_[r]: the network index of the node numbered r here
    std::vector<int> scratch_;
    std::vector<Vector3> position_;
    std::vector<int> first_;
    std::vector<int> degree_;
    std::vector<int> neighbour_;
    std::vector<int> road_;
    std::vector<std::uint8_t> cycleEdge_;
    int roadsLeft_ = 0;

    std::vector<std::uint8_t> removed_;
    std::vector<std::uint32_t> mark_;
    std::uint32_t walk_ = 0;
    std::vector<int> sequence_;
    std::vector<int> filament_;
    bool grabFil_ = false;
    Primitives out_;
};

PrimitiveExtractor::PrimitiveExtractor(const RoadNetwork& network,
                                       const CheckedAdjacency& adjacency)
    : cycleEdge_(adjacency.roadCount, 0), roadsLeft_(adjacency.roadCount) {
    const int size = static_cast<int>(network.nodes.size());
    // Nodes are kept in the order the extraction takes them (`untested`: x, then z, stable),
    // so that the walks, which stay near the left-most nodes, read memory that lies together.
    // The copies lie in the plane y = 0.
    order_.resize(size);
    std::iota(order_.begin(), order_.end(), 0);
    // A coordinate that is no number sorts after every other, so the order stays a strict
    // weak one.
    auto key = [](float v) { return std::isnan(v) ? std::numeric_limits<float>::infinity() : v; };
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        const Vector3 pa = network.nodes[a].position, pb = network.nodes[b].position;
        const float ax = key(pa.x), bx = key(pb.x);
        return ax < bx || (ax == bx && key(pa.z) < key(pb.z));
    });
    std::vector<int> rank(size);
    for (int r = 0; r < size; ++r) rank[order_[r]] = r;
    position_.reserve(size);
    degree_.resize(size);
    first_.resize(size + 1);
    neighbour_.reserve(adjacency.neighbour.size());
    road_.reserve(adjacency.road.size());
    for (int r = 0; r < size; ++r) {
        const int n = order_[r];
        const Vector3 p = network.nodes[n].position;
        position_.push_back({p.x, 0, p.z});
        first_[r] = static_cast<int>(neighbour_.size());
        degree_[r] = adjacency.Degree(n);
        for (int i = adjacency.first[n]; i < adjacency.first[n + 1]; ++i) {
            neighbour_.push_back(rank[adjacency.neighbour[i]]);
            road_.push_back(adjacency.road[i]);
        }
    }
    first_[size] = static_cast<int>(neighbour_.size());
    removed_.assign(size, 0);
    mark_.assign(size, 0);
}

void PrimitiveExtractor::AppendOriginal(NodeLists& lists, const std::vector<int>& ranks) {
    scratch_.clear();
    for (int r : ranks) scratch_.push_back(order_[r]);
    lists.Append(scratch_);
}

int PrimitiveExtractor::Slot(int a, int b) const {
    const int begin = first_[a];
    for (int i = begin; i < begin + degree_[a]; ++i)
        if (neighbour_[i] == b) return i;
    return kNone;
}

void PrimitiveExtractor::DropSlot(int n, int b) {
    const int begin = first_[n];
    const int end = begin + degree_[n];
    for (int i = begin; i < end; ++i) {
        if (neighbour_[i] != b) continue;
        // Keep the order of the rest: the first neighbour and ties depend on it.
        std::copy(neighbour_.begin() + i + 1, neighbour_.begin() + end, neighbour_.begin() + i);
        std::copy(road_.begin() + i + 1, road_.begin() + end, road_.begin() + i);
        --degree_[n];
        return;
    }
}

void PrimitiveExtractor::RemoveEdge(int a, int b) {
    DropSlot(a, b);
    DropSlot(b, a);
    --roadsLeft_;
}

void PrimitiveExtractor::FlushFilament() {
    if (filament_.empty()) return;
    AppendOriginal(out_.filaments, filament_);
    filament_.clear();
}

// The neighbour with the largest signed angle from (0, 0, -1): the first road clockwise
// from straight down, seen from above.
int PrimitiveExtractor::GetClockWiseMost(int n) const {
    int best = kNone;
    float bestAngle = 0;
    for (int i = 0; i < degree_[n]; ++i) {
        const int m = Neighbour(n, i);
        const float s = StartAngle(position_[n], position_[m]);
        if (best == kNone || s > bestAngle) {
            best = m;
            bestAngle = s;
        }
    }
    return best;
}

// The sharpest left turn at cur, coming from prev; none at a dead end.
int PrimitiveExtractor::GetCounterClockWiseMost(int prev, int cur) const {
    if (degree_[cur] <= 1) return kNone;
    // One candidate besides prev: it is the choice whatever its angle.
    if (degree_[cur] == 2) {
        const int a = Neighbour(cur, 0), b = Neighbour(cur, 1);
        if (a == prev) return b;
        if (b == prev) return a;
    }
    int best = kNone;
    float bestAngle = 0;
    for (int i = 0; i < degree_[cur]; ++i) {
        const int m = Neighbour(cur, i);
        if (m == prev) continue;
        const float s = TurnAngle(position_[prev], position_[cur], position_[m]);
        if (best == kNone || s < bestAngle) {
            best = m;
            bestAngle = s;
        }
    }
    return best;
}

Primitives PrimitiveExtractor::Run() {
    const int size = static_cast<int>(position_.size());
    sequence_.reserve(64);
    // Nodes are numbered in `untested` order; a cursor passes over the removed ones.
    for (int cursor = 0; cursor < size;) {
        const int start = cursor;
        if (removed_[start]) {
            ++cursor;
        } else if (Degree(start) > 0) {
            ExtractPrimitive(start);
        } else {
            RemoveFromUntested(start);
        }
    }
    FlushFilament();
    return std::move(out_);
}

void PrimitiveExtractor::ExtractPrimitive(int start) {
    grabFil_ = Degree(start) == 1;
    sequence_.clear();
    sequence_.push_back(start);
    const int v1 = GetClockWiseMost(start);
    ++walk_;
    int vprev = start;
    int vcurr = v1;
    while (vcurr != kNone && vcurr != start && mark_[vcurr] != walk_) {
        sequence_.push_back(vcurr);
        mark_[vcurr] = walk_;
        const int vnext = GetCounterClockWiseMost(vprev, vcurr);
        vprev = vcurr;
        vcurr = vnext;
    }
    if (vcurr == kNone) {
        TakeDeadEnd(vprev);
    } else if (vcurr == start) {
        TakeCycle(start, v1);
    } else {
        int deadEnd = kNone;
        switch (FinishWalk(start, v1, vprev, vcurr, deadEnd)) {
            case WalkEnd::kClosed:
                TakeCycle(start, v1);
                break;
            case WalkEnd::kDeadEnd:
                TakeDeadEnd(deadEnd);
                break;
            case WalkEnd::kBridge:
                TakeChainFrom(start, v1);
                break;
        }
    }
}

// Carries the walk on from the repeated node vcurr (reached from vprev) round the face until
// it arrives at start, appending every node to the sequence and turning back at dead ends.
PrimitiveExtractor::WalkEnd PrimitiveExtractor::FinishWalk(int start, int v1, int vprev, int vcurr,
                                                           int& deadEnd) {
    // A face walk arrives at start within one pass over the directed roads; a longer one can
    // only come from inconsistent turns, and then the textbook handling is kept.
    const long long limit = 2LL * roadsLeft_ + 2;
    for (long long step = 0; vcurr != start; ++step) {
        if (step > limit) return WalkEnd::kBridge;
        sequence_.push_back(vcurr);
        int vnext = GetCounterClockWiseMost(vprev, vcurr);
        if (vnext == kNone) {
            if (deadEnd == kNone) deadEnd = vcurr;
            vnext = vprev;
        }
        vprev = vcurr;
        vcurr = vnext;
    }
    if (vprev == v1) return WalkEnd::kBridge;
    return deadEnd == kNone ? WalkEnd::kClosed : WalkEnd::kDeadEnd;
}

void PrimitiveExtractor::TakeDeadEnd(int deadEnd) {
    grabFil_ = true;
    FlushFilament();
    if (Degree(deadEnd) > 0) {
        ExtractFilament(deadEnd, Neighbour(deadEnd, 0));
    } else {
        RemoveFromUntested(deadEnd);
    }
}

void PrimitiveExtractor::TakeCycle(int start, int v1) {
    AppendOriginal(out_.cycles, sequence_);
    const std::size_t length = sequence_.size();
    for (std::size_t i = 0; i < length; ++i) {
        const int slot = Slot(sequence_[i], sequence_[(i + 1) % length]);
        if (slot != kNone) cycleEdge_[road_[slot]] = 1;
    }
    RemoveEdge(start, v1);
    if (Degree(start) == 1) {
        grabFil_ = true;
        ExtractFilament(start, Neighbour(start, 0));
    }
    if (Degree(v1) == 1) {
        grabFil_ = true;
        ExtractFilament(v1, Neighbour(v1, 0));
    }
}

// The start node lies on a chain that is no part of a block: follow it away from v1 to its
// end (a node with other than two roads) and remove it from there.
void PrimitiveExtractor::TakeChainFrom(int start, int v1) {
    FlushFilament();
    grabFil_ = true;
    int a = start;
    // A chain of two-road nodes ends within one pass over the nodes.
    for (std::size_t steps = 0; Degree(a) == 2 && steps <= position_.size(); ++steps) {
        const int next = Neighbour(a, 0) != v1 ? Neighbour(a, 0) : Neighbour(a, 1);
        v1 = a;
        a = next;
    }
    ExtractFilament(a, v1);
}

void PrimitiveExtractor::ExtractFilament(int a, int b) {
    if (Slot(a, b) == kNone) return;
    if (IsCycleEdge(a, b)) {
        if (Degree(a) >= 3) {
            RemoveEdge(a, b);
            a = b;
        }
        while (Degree(a) == 1) {
            const int w = Neighbour(a, 0);
            if (!IsCycleEdge(a, w)) break;
            RemoveFromUntested(a);
            RemoveEdge(a, w);
            a = w;
        }
        if (Degree(a) == 0) RemoveFromUntested(a);
        return;
    }
    if (Degree(a) >= 3) {
        grabFil_ = false;
        RemoveEdge(a, b);
        a = b;
    }
    while (Degree(a) == 1) {
        const int w = Neighbour(a, 0);
        RemoveFromUntested(a);
        if (grabFil_) {
            filament_.push_back(a);
            if (IsCycleEdge(a, w)) {
                grabFil_ = false;
            } else if (Degree(w) != 2) {
                filament_.push_back(w);
            }
        }
        RemoveEdge(a, w);
        a = w;
    }
    if (Degree(a) == 0) RemoveFromUntested(a);
}

}  // namespace

Primitives ExtractPrimitives(const RoadNetwork& network, const CheckedAdjacency& adjacency) {
    return PrimitiveExtractor(network, adjacency).Run();
}

}  // namespace korvel
