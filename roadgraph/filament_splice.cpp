#include "roadgraph/filament_splice.h"

#include <algorithm>

#include "engine/core/log.h"
#include "roadgraph/tesmo_utils.h"

namespace korvel {

namespace {
constexpr int kNone = -1;

struct Candidate {
    int node;
    float angle;  // 0 straight on, 90 a right turn, 180 back, 270 a left turn
};
}  // namespace

int GetLeftMost(const RoadNetwork& network, const CheckedAdjacency& adjacency, int src, int fwd) {
    const int begin = adjacency.first[fwd];
    const int degree = adjacency.Degree(fwd);
    if (degree == 2) {
        const int firstNeighbour = adjacency.neighbour[begin];
        return firstNeighbour == src ? adjacency.neighbour[begin + 1] : firstNeighbour;
    }
    const auto& nodes = network.nodes;
    std::vector<Candidate> candidates;
    if (degree > 2) {
        const Vector3 din = nodes[fwd].position - nodes[src].position;
        const Vector3 right = Cross(Vector3::Up(), din);
        for (int i = begin; i < begin + degree; ++i) {
            const int m = adjacency.neighbour[i];
            if (m == src) continue;
            const Vector3 out = nodes[m].position - nodes[fwd].position;
            float a = Angle(din, out);
            if (Dot(right, out) < 0) a = 360.0f - a;
            candidates.push_back({m, a});
        }
    }
    // Largest first; keep the smallest so far, but once a left turn (above 180) is held stop
    // at the first right turn: the sharpest left turn, else the gentlest right one.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& x, const Candidate& y) { return x.angle < y.angle; });
    std::reverse(candidates.begin(), candidates.end());
    int best = kNone;
    float smallest = 0;
    bool holdsLeftTurn = false;
    for (const Candidate& c : candidates) {
        if (holdsLeftTurn && c.angle < 180.0f) break;
        if (best == kNone || c.angle < smallest) {
            best = c.node;
            smallest = c.angle;
            if (c.angle > 180.0f) holdsLeftTurn = true;
        }
    }
    if (best == kNone) Log::Info("No Counter ClockWise Found for " + nodes[fwd].name);
    return best;
}

namespace {

// Filaments by their last node, with the global order kept for the removal rule below.
class FilamentIndex {
  public:
    FilamentIndex(const NodeLists& filaments, std::size_t nodeCount)
        : alive_(filaments.Count(), 1), next_(filaments.Count()), start_(nodeCount + 1, 0) {
        for (std::size_t k = 0; k < filaments.Count(); ++k) {
            next_[k] = static_cast<int>(k + 1);
            if (filaments[k].size() >= 2) ++start_[filaments[k].back() + 1];
        }
        for (std::size_t n = 0; n < nodeCount; ++n) start_[n + 1] += start_[n];
        ids_.resize(start_[nodeCount]);
        std::vector<int> fill(start_.begin(), start_.end() - 1);
        for (std::size_t k = 0; k < filaments.Count(); ++k)
            if (filaments[k].size() >= 2) ids_[fill[filaments[k].back()]++] = static_cast<int>(k);
        prev_.resize(filaments.Count());
        for (std::size_t k = 0; k < filaments.Count(); ++k) prev_[k] = static_cast<int>(k) - 1;
    }
    std::span<const int> EndingAt(int node) const {
        return {ids_.data() + start_[node],
                static_cast<std::size_t>(start_[node + 1] - start_[node])};
    }
    bool Alive(int k) const { return alive_[k] != 0; }
    // Removes k and returns the filament that takes its place in the global list.
    int Remove(int k) {
        alive_[k] = 0;
        if (prev_[k] >= 0) next_[prev_[k]] = next_[k];
        if (next_[k] < static_cast<int>(next_.size())) prev_[next_[k]] = prev_[k];
        return next_[k];
    }

  private:
    std::vector<char> alive_;
    std::vector<int> next_, prev_;
    std::vector<int> start_, ids_;
};

// W: from M away from L round the branch, turning back at dead ends, until the walk is back
// at the block's node P; then L itself.
void WalkBranch(const RoadNetwork& network, const CheckedAdjacency& adjacency, int p, int l, int m,
                std::vector<int>& w) {
    w.clear();
    w.push_back(m);
    if (adjacency.Degree(m) >= 2) {
        int previous = l;
        int current = m;
        // Round a branch and back passes every directed road at most once.
        const long long limit = 2LL * adjacency.roadCount + 2;
        for (long long step = 0; step <= limit; ++step) {
            const int next = GetLeftMost(network, adjacency, previous, current);
            if (next == kNone || next == p) break;
            w.push_back(next);
            if (adjacency.Degree(next) >= 2) {
                previous = current;
                current = next;
            } else {
                w.push_back(current);
                previous = next;
            }
        }
    }
    w.push_back(l);
}

}  // namespace

void SpliceFilaments(const RoadNetwork& network, const CheckedAdjacency& adjacency,
                     NodeLists& cycles, NodeLists& filaments) {
    if (filaments.Empty()) return;
    const auto& nodes = network.nodes;
    FilamentIndex index(filaments, nodes.size());
    NodeLists spliced;
    std::vector<int> cycle;
    // The walk hands over its cycles as copies in the plane y = 0; a position takes the
    // network's own node (with its height) when the loop reaches it, and spliced nodes are
    // the network's from the start. The side tests read whichever a position holds.
    std::vector<char> planar;
    auto at = [&](std::size_t i) {
        const Vector3 p = nodes[cycle[i]].position;
        return planar[i] ? Vector3{p.x, 0, p.z} : p;
    };
    std::vector<int> w;
    for (std::size_t c = 0; c < cycles.Count(); ++c) {
        cycle.assign(cycles[c].begin(), cycles[c].end());
        planar.assign(cycle.size(), 1);
        // The cycle grows while it is walked; positions added are visited too.
        for (std::size_t j = 0; j < cycle.size(); ++j) {
            planar[j] = 0;
            const int p = cycle[j];
            const Vector3 pPos = nodes[p].position;
            int skipped = kNone;  // took the place of a removed filament, so is passed over
            for (int k : index.EndingAt(p)) {
                if (!index.Alive(k) || k == skipped) continue;
                const std::span<const int> filament = filaments[k];
                const int l = filament[filament.size() - 1];
                const int m = filament[filament.size() - 2];
                const std::size_t last = cycle.size() - 1;
                const Vector3 d1 = (pPos - at(j == 0 ? last : j - 1)).Normalized();
                const Vector3 d2 = (at(j == last ? 0 : j + 1) - pPos).Normalized();
                const Vector3 d3 = (nodes[m].position - nodes[l].position).Normalized();
                if (TesmoUtils::AngleDir(d1, d3, Vector3::Up()) != -1 ||
                    TesmoUtils::AngleDir(d2, d3, Vector3::Up()) != -1)
                    continue;
                WalkBranch(network, adjacency, p, l, m, w);
                // Right after p, also when p is the last node (the walk closes the cycle
                // back to its first): p keeps its place, so the next branch at p is measured
                // at p, and the branch's own nodes are visited after it.
                cycle.insert(cycle.begin() + j + 1, w.begin(), w.end());
                planar.insert(planar.begin() + j + 1, w.size(), 0);
                skipped = index.Remove(k);
            }
        }
        spliced.Append(cycle);
    }
    cycles = std::move(spliced);
    NodeLists left;
    for (std::size_t k = 0; k < filaments.Count(); ++k)
        if (index.Alive(static_cast<int>(k))) left.Append(filaments[k]);
    filaments = std::move(left);
}

}  // namespace korvel
