// The whole road network of a graph as text, for comparing two states exactly: the next node
// number; every node in order with its name, number, position and neighbours in order; every
// edge in order; every road in order with its ends, width, control points and centre line;
// every cell in order with its boundary and parameters.
#pragma once

#include <iomanip>
#include <sstream>
#include <string>

#include "roadgraph/city/tesmo_cell.h"
#include "roadgraph/tesmo_graph.h"

namespace korvel::testing {

inline std::string GraphFingerprint(const TesmoGraph& g) {
    std::ostringstream o;
    o << std::setprecision(9);
    auto point = [&](Vector3 p) { o << " (" << p.x << ' ' << p.y << ' ' << p.z << ')'; };
    o << "nodeCount " << g.nodeCount << '\n';
    for (const Ref<TesmoNode>& n : g.masterGraph) {
        o << "node " << n->name << ' ' << n->nodeNumber;
        point(n->position);
        for (const Ref<TesmoNode>& k : n->adjacentNodes) o << ' ' << (k ? k->name : "-");
        o << '\n';
    }
    for (const TesmoEdge& e : g.graphEdges)
        o << "edge " << e.name << ' ' << (e.v1 ? e.v1->name : "-") << ' '
          << (e.v2 ? e.v2->name : "-") << '\n';
    for (const Ref<SceneObject>& r : g.roads) {
        const TesmoRoad* road = r ? r->GetComponent<TesmoRoad>() : nullptr;
        o << "road " << (r ? r->name() : "-");
        if (road) {
            o << ' ' << (road->srtNode ? road->srtNode->name : "-") << ' '
              << (road->dstNode ? road->dstNode->name : "-") << ' ' << road->roadWidth;
            for (Vector3 p : road->cpPoints) point(p);
            o << " |";
            for (Vector3 p : road->origPoints) point(p);
        }
        o << '\n';
    }
    for (const Ref<GraphCell>& c : g.cells) {
        o << "cell";
        for (const Ref<TesmoNode>& n : c->cycleNodes) o << ' ' << (n ? n->name : "-");
        if (const auto* cell = dynamic_cast<const TesmoCell*>(c.get())) {
            const CellParameters p = cell->Parameters();
            o << " | " << p.buildingType << ' ' << p.growthRate << ' ' << p.roadWidth << ' '
              << p.seedValue << ' ' << p.minDegree << ' ' << p.maxDegree << ' ' << p.minSegmentSize
              << ' ' << p.maxSegmentSize << ' ' << p.snapSize << ' ' << p.connectivity << ' '
              << cell->lotsUseRoadHeight;
        }
        o << '\n';
    }
    return o.str();
}

// The first line where two fingerprints differ, both versions; empty when they are the same.
inline std::string FingerprintDifference(const std::string& a, const std::string& b) {
    std::istringstream x(a), y(b);
    std::string p, q;
    for (int line = 1;; ++line) {
        const bool more = static_cast<bool>(std::getline(x, p));
        const bool moreToo = static_cast<bool>(std::getline(y, q));
        if (!more && !moreToo) return "";
        if (!more || !moreToo || p != q)
            return "line " + std::to_string(line) + ":\n  " + p.substr(0, 300) + "\n  " +
                   q.substr(0, 300);
    }
}

}  // namespace korvel::testing
