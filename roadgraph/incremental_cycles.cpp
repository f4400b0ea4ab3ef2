/*
 * Keeps the cycles of a full extraction in a pool addressed by id, with order_ listing the ids by
 * key and incident_ mapping each node to the cycles through it. Reset fills this state and has to
 * come before a local Update, since orderKnown_ starts false and sends Update to Fallback, which
 * is a Reset plus a reason. Update gathers the cycles through the touched nodes, walks the faces
 * beside their roads, cancels out cycles found unchanged and swaps the rest. Its checks come
 * before the pool is edited, and a failed one rebuilds everything, so no half-made update is kept.
 */
#include "roadgraph/incremental_cycles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_set>
#include <utility>

#include "roadgraph/checked_adjacency.h"
#include "roadgraph/face_turns.h"
#include "roadgraph/filament_splice.h"
#include "roadgraph/primitive_extraction.h"

namespace korvel {

namespace {

constexpr int kNone = -1;

// Not-a-number compares false with everything, which would break the strict ordering that the
// binary searches need. As infinity it sorts last, as in the sort of the primitive extraction.
float SortKey(float v) {
    return std::isnan(v) ? std::numeric_limits<float>::infinity() : v;
}

Vector3 Planar(const RoadNetwork& network, int n) {
    const Vector3 p = network.nodes[n].position;
    return {p.x, 0, p.z};
}

bool Lists(const RoadNetwork& network, int n, int k) {
    const auto& list = network.nodes[n].adjacentNodes;
    return std::find(list.begin(), list.end(), k) != list.end();
}

// Whether entry i of n's list is a road the extraction reads (see CheckAdjacency).
bool IsRoadEntry(const RoadNetwork& network, int n, std::size_t i) {
    const auto& list = network.nodes[n].adjacentNodes;
    const int k = list[i];
    if (k < 0 || k >= static_cast<int>(network.nodes.size()) || k == n) return false;
    // Only the first of repeated entries counts: in a list {4, 4}, entry 1 is refused. A touched
    // node that lists a neighbour twice therefore sends Update to a full extraction.
    if (std::find(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(i), k) !=
        list.begin() + static_cast<std::ptrdiff_t>(i))
        return false;
    return Lists(network, k, n);
}

// The next node of the face walk after prev -> cur (the primitive extraction's turn), or
// none at a dead end.
int NextOnFace(const RoadNetwork& network, int prev, int cur) {
    const auto& list = network.nodes[cur].adjacentNodes;
    int best = kNone;
    float bestAngle = 0;
    const Vector3 p = Planar(network, prev), c = Planar(network, cur);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!IsRoadEntry(network, cur, i) || list[i] == prev) continue;
        const float s = TurnAngle(p, c, Planar(network, list[i]));
        // The strict comparison lets the earliest listed neighbour win a tie, so the order of the
        // adjacency list matters here.
        if (best == kNone || s < bestAngle) {
            best = list[i];
            bestAngle = s;
        }
    }
    return best;
}

// Sign of the area a closed walk encloses in the (x, z) plane: 1 counter-clockwise seen from
// above (x right, z up), -1 clockwise, 0 none.
int AreaSign(const RoadNetwork& network, std::span<const int> walk) {
    double twice = 0;
    for (std::size_t i = 0; i < walk.size(); ++i) {
        const Vector3 a = network.nodes[walk[i]].position;
        const Vector3 b = network.nodes[walk[(i + 1) % walk.size()]].position;
        // Shoelace sum, twice the signed area: (0,0), (1,0), (1,1) gives 0 + 1 + 0 = 1, so the
        // sign is 1. The products are taken in double, which holds the product of two floats
        // exactly.
        twice += static_cast<double>(a.x) * b.z - static_cast<double>(b.x) * a.z;
    }
    return twice > 0 ? 1 : (twice < 0 ? -1 : 0);
}

bool Distinct(std::span<const int> nodes) {
    std::vector<int> sorted(nodes.begin(), nodes.end());
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}

// Packs the ends into one hash key that keeps the direction: 1 to 2 gives 4294967298, 2 to 1 gives
// 8589934593. The two sides of a road are thus marked separately.
std::uint64_t DirectedRoad(int from, int to) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(from)) << 32) |
           static_cast<std::uint32_t>(to);
}

}  // namespace

// The index separates nodes that share a position. Two cycles from one start with equal angles
// come neither before the other, which Reset and Update treat as an ambiguous order.
bool IncrementalCycles::Before(const Key& a, const Key& b) {
    if (a.x != b.x) return a.x < b.x;
    if (a.z != b.z) return a.z < b.z;
    if (a.start != b.start) return a.start < b.start;
    return a.angle > b.angle;
}

IncrementalCycles::Key IncrementalCycles::KeyOf(const RoadNetwork& network, int start,
                                                int second) const {
    const Vector3 p = network.nodes[start].position;
    return {SortKey(p.x), SortKey(p.z), start,
            StartAngle(Planar(network, start), Planar(network, second))};
}

bool IncrementalCycles::LowerStart(const RoadNetwork& network, int a, int b) const {
    const Vector3 pa = network.nodes[a].position, pb = network.nodes[b].position;
    const float ax = SortKey(pa.x), bx = SortKey(pb.x);
    if (ax != bx) return ax < bx;
    const float az = SortKey(pa.z), bz = SortKey(pb.z);
    if (az != bz) return az < bz;
    return a < b;
}

// An id is an index into pool_ and stays the same while its cycle is kept, so order_ and incident_
// can hold ids even when the vector reallocates.
int IncrementalCycles::Store(Entry entry) {
    int id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
        pool_[id] = std::move(entry);
    } else {
        id = static_cast<int>(pool_.size());
        pool_.push_back(std::move(entry));
    }
    Link(id);
    return id;
}

void IncrementalCycles::Link(int id) {
    for (int n : pool_[id].nodes) {
        std::vector<int>& list = incident_[n];
        // A cycle may pass a node twice, yet its id is listed there once.
        if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
    }
}

// The node list says which incident_ lists to clean, so it is cleared last. The id must already be
// out of order_, because the next Store may give it to another cycle.
void IncrementalCycles::Unlink(int id) {
    for (int n : pool_[id].nodes) {
        std::vector<int>& list = incident_[n];
        list.erase(std::remove(list.begin(), list.end(), id), list.end());
    }
    pool_[id].nodes.clear();
    free_.push_back(id);
}

int IncrementalCycles::FindPosition(const Key& key) const {
    auto it = std::lower_bound(order_.begin(), order_.end(), key,
                               [&](int id, const Key& k) { return Before(pool_[id].key, k); });
    // lower_bound finds the first key not before the wanted one. It is a match only if the wanted
    // key is not before it either; otherwise the key is absent.
    if (it == order_.end() || Before(key, pool_[*it].key)) return kNone;
    return static_cast<int>(it - order_.begin());
}

std::span<const int> IncrementalCycles::Cycle(std::size_t position) const {
    return pool_[order_[position]].nodes;
}

NodeLists IncrementalCycles::Cycles() const {
    NodeLists out;
    for (int id : order_) out.Append(pool_[id].nodes);
    return out;
}

void IncrementalCycles::Reset(const RoadNetwork& network) {
    pool_.clear();
    free_.clear();
    order_.clear();
    change_ = {};
    fallback_.clear();
    const std::size_t size = network.nodes.size();
    incident_.assign(size, {});
    onFilament_.assign(size, 0);

    const CheckedAdjacency adjacency = CheckAdjacency(network);
    Primitives primitives = ExtractPrimitives(network, adjacency);
    // The order keys come from the cycles as walked: splicing may put a branch before the
    // start node or its first road.
    std::vector<Key> keys;
    std::vector<std::size_t> walked;
    keys.reserve(primitives.cycles.Count());
    for (std::size_t c = 0; c < primitives.cycles.Count(); ++c) {
        const std::span<const int> cycle = primitives.cycles[c];
        keys.push_back(KeyOf(network, cycle[0], cycle.size() > 1 ? cycle[1] : cycle[0]));
        walked.push_back(cycle.size());
    }
    SpliceFilaments(network, adjacency, primitives.cycles, primitives.filaments);
    filaments_ = std::move(primitives.filaments);
    for (std::size_t f = 0; f < filaments_.Count(); ++f)
        for (int n : filaments_[f]) onFilament_[n] = 1;

    orderKnown_ = true;
    orientation_ = 1;
    pool_.reserve(primitives.cycles.Count());
    order_.reserve(primitives.cycles.Count());
    for (std::size_t c = 0; c < primitives.cycles.Count(); ++c) {
        Entry entry;
        entry.nodes.assign(primitives.cycles[c].begin(), primitives.cycles[c].end());
        entry.key = keys[c];
        // An unchanged length shows that nothing was spliced in. Distinct then rules out a corner
        // passed twice, which a walk can have without any splicing.
        entry.simple =
            entry.nodes.size() == walked[c] && entry.nodes.size() >= 3 && Distinct(entry.nodes);
        // Neighbouring keys must be strictly ascending, because FindPosition identifies a cycle by
        // its key alone. An equal pair is enough to rule out local updates until the next Reset.
        if (c > 0 && !Before(keys[c - 1], keys[c])) orderKnown_ = false;
        if (entry.simple && AreaSign(network, entry.nodes) != 1) orientation_ = 0;
        order_.push_back(Store(std::move(entry)));
    }
}

bool IncrementalCycles::Fallback(const RoadNetwork& network, std::string reason) {
    // Reset clears fallback_, so the reason is stored after it. The false result lets Update
    // return this call directly.
    Reset(network);
    fallback_ = std::move(reason);
    return false;
}

bool IncrementalCycles::Update(const RoadNetwork& network, std::span<const int> touched) {
    change_ = {};
    fallback_.clear();
    const int size = static_cast<int>(network.nodes.size());
    if (size < static_cast<int>(incident_.size())) return Fallback(network, "nodes were removed");
    if (!orderKnown_ || orientation_ != 1)
        return Fallback(network, "the last full extraction gave no single order and direction");
    // Appended nodes start with no cycles and off any filament. The size of incident_ also serves
    // as the node count that the next Update compares with.
    incident_.resize(static_cast<std::size_t>(size));
    onFilament_.resize(static_cast<std::size_t>(size), 0);

    std::vector<int> nodes(touched.begin(), touched.end());
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    for (int t : nodes) {
        if (t < 0 || t >= size) return Fallback(network, "a touched index is not a node");
        const auto& list = network.nodes[t].adjacentNodes;
        if (!IsFinite(network.nodes[t].position))
            return Fallback(network, "a touched node is not at a finite position");
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!IsRoadEntry(network, t, i))
                return Fallback(network, "a touched node lists a road its other end does not");
        if (list.size() == 1) return Fallback(network, "a touched node is a dead end");
        if (onFilament_[t]) return Fallback(network, "a touched node is on a dead-end chain");
    }

    // The blocks through the touched nodes go; the faces round them are walked again.
    std::vector<int> gone;
    // incident_ still describes the network before the edit, so this also finds blocks that ran
    // over a road now removed.
    for (int t : nodes)
        for (int id : incident_[t])
            if (std::find(gone.begin(), gone.end(), id) == gone.end()) gone.push_back(id);
    for (int id : gone) {
        if (!pool_[id].simple)
            return Fallback(network, "an edited block has a branch spliced in or a corner twice");
        for (int n : pool_[id].nodes)
            if (onFilament_[n]) return Fallback(network, "an edited block meets a dead-end chain");
    }

    std::vector<Entry> made;
    std::unordered_set<std::uint64_t> walkedRoads;
    std::vector<int> face;
    // A face walk passes each directed road at most once.
    const long long limit = 6LL * size + 6;
    for (int t : nodes) {
        for (int u : network.nodes[t].adjacentNodes) {
            // A road has a face on each side, and walking it both ways reaches both. Faces met
            // again from another touched road are skipped through walkedRoads.
            for (auto [a, b] : {std::pair{t, u}, std::pair{u, t}}) {
                if (walkedRoads.count(DirectedRoad(a, b))) continue;
                face.clear();
                int p = a, c = b;
                for (long long step = 0;; ++step) {
                    if (step > limit) return Fallback(network, "a face walk did not close");
                    face.push_back(p);
                    walkedRoads.insert(DirectedRoad(p, c));
                    int next = NextOnFace(network, p, c);
                    if (next == kNone) next = p;  // a dead end: the face comes back along it
                    p = c;
                    c = next;
                    // The walk closes on the starting directed road, not just the starting node,
                    // since a face may pass that node and leave it by another road first.
                    if (p == a && c == b) break;
                }
                const int sign = AreaSign(network, face);
                if (sign == 0) return Fallback(network, "a face round the edit has no area");
                if (sign != orientation_) continue;  // the outside of a connected part
                if (face.size() < 3 || !Distinct(face))
                    return Fallback(network,
                                    "a block round the edit has a dead end or a corner twice");
                for (int n : face)
                    if (onFilament_[n])
                        return Fallback(network, "a block round the edit meets a dead-end chain");
                // Rotates the ring to its lowest node without changing direction: if 5 is lowest
                // in {7, 3, 5, 9}, first is 2 and the entry becomes {5, 9, 7, 3}.
                std::size_t first = 0;
                for (std::size_t i = 1; i < face.size(); ++i)
                    if (LowerStart(network, face[i], face[first])) first = i;
                Entry entry;
                entry.nodes.assign(face.begin() + static_cast<std::ptrdiff_t>(first), face.end());
                entry.nodes.insert(entry.nodes.end(), face.begin(),
                                   face.begin() + static_cast<std::ptrdiff_t>(first));
                entry.key = KeyOf(network, entry.nodes[0], entry.nodes[1]);
                entry.simple = true;
                made.push_back(std::move(entry));
            }
        }
    }

    // A block walked again as it was stays in the list untouched.
    for (auto m = made.begin(); m != made.end();) {
        // Equal nodes are not enough: a moved start or second node can change the key and so the
        // place in the list. Such a block is removed and added again.
        auto same = std::find_if(gone.begin(), gone.end(), [&](int id) {
            return pool_[id].nodes == m->nodes && !Before(pool_[id].key, m->key) &&
                   !Before(m->key, pool_[id].key);
        });
        if (same == gone.end()) {
            ++m;
            continue;
        }
        gone.erase(same);
        m = made.erase(m);
    }

    // Positions before, checked before anything changes.
    for (int id : gone) {
        // Looks up the stored key, not one computed from the network, because order_ is sorted by
        // the keys from before the edit.
        const int at = FindPosition(pool_[id].key);
        if (at == kNone || order_[at] != id)
            return Fallback(network, "the kept order lost a block");
        change_.removed.push_back(at);
    }
    std::sort(change_.removed.begin(), change_.removed.end());
    // Erasing from the back keeps the smaller positions valid: for {1, 3}, taking out 3 first
    // leaves 1 where it was.
    for (auto it = change_.removed.rbegin(); it != change_.removed.rend(); ++it)
        order_.erase(order_.begin() + *it);
    // The removed blocks are already out of order_, so a new block may take over the key of one it
    // replaces; a match here is with a block that stays.
    for (const Entry& entry : made)
        if (FindPosition(entry.key) != kNone) {
            change_ = {};
            return Fallback(network, "two blocks leave one node along one road");
        }
    for (int id : gone) Unlink(id);
    std::vector<int> madeIds;
    for (Entry& entry : made) {
        // The key is copied first because the entry is moved into the pool on the next line.
        const Key key = entry.key;
        const int id = Store(std::move(entry));
        auto it = std::lower_bound(order_.begin(), order_.end(), key, [&](int other, const Key& k) {
            return Before(pool_[other].key, k);
        });
        order_.insert(it, id);
        madeIds.push_back(id);
    }
    // Positions are read only after all insertions, since a later one shifts those behind it: a
    // block put at 2 ends at 3 once another goes in at 0.
    for (int id : madeIds) change_.added.push_back(FindPosition(pool_[id].key));
    std::sort(change_.added.begin(), change_.added.end());
    return true;
}

}  // namespace korvel
