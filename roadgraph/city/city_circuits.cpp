/*
 * Makes closed driving routes from road nodes, road widths and blocks. CityCircuits runs each
 * simple block clockwise, optionally the other way as well, and then joins groups of blocks into
 * longer tours. UnionBoundary reduces a group to its outer ring of nodes, and LaneLoop turns a
 * ring into points on the lane. The lane lies to the right of travel, so the order of the nodes
 * decides which side of the road a route uses.
 */
#include "roadgraph/city/city_circuits.h"

#include <algorithm>
#include <set>

namespace korvel {

namespace {

constexpr float kCornerClearance = 2;  // metres past the junction patch's edge

Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}

Vector3 Unit(Vector3 v) {
    const float length = v.Magnitude();
    return length > 1e-5f ? v / length : Vector3::Zero();
}

}  // namespace

float CircuitNetwork::Width(int a, int b) const {
    // Roads are keyed with the smaller node first, so both directions find the same width. An
    // unknown road counts as 0 wide, which puts its lane on the centre line.
    auto it = width.find(std::minmax(a, b));
    return it == width.end() ? 0 : it->second;
}

std::vector<Vector3> LaneLoop(const CircuitNetwork& net, const std::vector<int>& loop) {
    std::vector<Vector3> points;
    const std::size_t n = loop.size();
    if (n < 3) return points;
    for (std::size_t i = 0; i < n; ++i) {
        const int a = loop[i], b = loop[(i + 1) % n];
        const int before = loop[(i + n - 1) % n], after = loop[(i + 2) % n];
        const Vector3 pa = net.nodes.at(static_cast<std::size_t>(a));
        const Vector3 pb = net.nodes.at(static_cast<std::size_t>(b));
        const Vector3 dir = Unit(Flat(pb - pa));
        // The heading turned a quarter to the right: travelling along +z gives +x.
        const Vector3 right{dir.z, 0, -dir.x};
        const float w = net.Width(a, b);
        const float length = Flat(pb - pa).Magnitude();
        // A road this short adds no points, and skipping it also avoids dividing by its length
        // below.
        if (length < 1e-3f) continue;
        // Clear of the crossing roads at both ends, never past the road's middle.
        const float startCut =
            std::min(net.Width(before, a) * 0.5f + kCornerClearance, length * 0.45f);
        // A 24 m crossing road asks for 12 + 2 = 14 m. On a 20 m road the cut is held to 9 m, so
        // the two points sit at 9 m and 11 m and stay in driving order.
        const float endCut =
            std::min(net.Width(b, after) * 0.5f + kCornerClearance, length * 0.45f);
        // A quarter of the width is the middle of the right-hand half: 6 m off centre on a 24 m
        // road.
        const Vector3 lane = right * (w * 0.25f);
        points.push_back(pa + (pb - pa) * (startCut / length) + lane);
        points.push_back(pb - (pb - pa) * (endCut / length) + lane);
    }
    return points;
}

std::vector<int> UnionBoundary(const CircuitNetwork& net, const std::vector<int>& blocks) {
    // Each block run clockwise gives directed roads; a road between two chosen blocks is met
    // once each way and drops out, the boundary's roads remain.
    std::set<std::pair<int, int>> directed;
    for (int b : blocks) {
        const std::vector<int>& ccw = net.blocks.at(static_cast<std::size_t>(b));
        const std::size_t n = ccw.size();
        for (std::size_t i = 0; i < n; ++i) {
            const int from = ccw[(i + 1) % n], to = ccw[i];  // reversed: clockwise
            // Cancelling needs all blocks stored with the same turn. Blocks 0, 1, 2, 3 and 1, 4,
            // 5, 2 meet road 1-2 as 2 to 1 and then as 1 to 2, leaving six boundary roads.
            if (!directed.erase({to, from})) directed.insert({from, to});
        }
    }
    if (directed.empty()) return {};
    std::map<int, int> next;
    for (const auto& [from, to] : directed)
        if (!next.emplace(from, to).second) return {};  // the boundary touches itself
    std::vector<int> chain;
    const int start = directed.begin()->first;
    int at = start;
    do {
        chain.push_back(at);
        auto it = next.find(at);
        // The size limit ends a walk caught in a ring that never returns to the start.
        if (it == next.end() || chain.size() > next.size()) return {};
        at = it->second;
    } while (at != start);
    if (chain.size() != next.size()) return {};  // more than one loop
    return chain;
}

std::vector<TrafficCircuit> CityCircuits(const CircuitNetwork& net, int tourEvery, bool bothWays) {
    std::vector<TrafficCircuit> out;
    for (std::size_t b = 0; b < net.blocks.size(); ++b) {
        std::vector<int> clockwise(net.blocks[b].rbegin(), net.blocks[b].rend());
        // A block that visits a node twice (a cul-de-sac inside it) has no plain loop.
        if (std::set<int>(clockwise.begin(), clockwise.end()).size() != clockwise.size()) continue;
        TrafficCircuit c;
        c.points = LaneLoop(net, clockwise);
        if (!c.points.empty()) out.push_back(std::move(c));
        if (!bothWays) continue;
        TrafficCircuit back;
        // Blocks are stored counter-clockwise, so the unreversed order gives the opposite lane.
        back.points = LaneLoop(net, net.blocks[b]);
        if (!back.points.empty()) out.push_back(std::move(back));
    }
    auto tour = [&](const std::vector<int>& blocks) {
        std::vector<int> boundary = UnionBoundary(net, blocks);
        if (boundary.empty()) return;
        TrafficCircuit c;
        c.points = LaneLoop(net, boundary);
        c.tour = true;
        if (!c.points.empty()) out.push_back(std::move(c));
    };
    // A block and the blocks sharing a road with it.
    if (tourEvery > 0)
        for (std::size_t b = 0; b < net.blocks.size(); b += static_cast<std::size_t>(tourEvery)) {
            // With tourEvery 3 and seven blocks, tours start from blocks 0, 3 and 6.
            std::set<std::pair<int, int>> roads;
            const std::vector<int>& own = net.blocks[b];
            for (std::size_t i = 0; i < own.size(); ++i)
                roads.insert(std::minmax(own[i], own[(i + 1) % own.size()]));
            std::vector<int> group{static_cast<int>(b)};
            for (std::size_t o = 0; o < net.blocks.size(); ++o) {
                if (o == b) continue;
                const std::vector<int>& other = net.blocks[o];
                for (std::size_t i = 0; i < other.size(); ++i)
                    if (roads.count(std::minmax(other[i], other[(i + 1) % other.size()]))) {
                        group.push_back(static_cast<int>(o));
                        // One shared road is enough. Listing the block twice would make
                        // UnionBoundary put a cancelled road back.
                        break;
                    }
            }
            // A block without neighbours would only repeat its own circuit.
            if (group.size() > 1) tour(group);
        }
    std::vector<int> all(net.blocks.size());
    for (std::size_t b = 0; b < all.size(); ++b) all[b] = static_cast<int>(b);
    // The tour round the whole network is tried whatever tourEvery says.
    if (all.size() > 1) tour(all);
    return out;
}

}  // namespace korvel
