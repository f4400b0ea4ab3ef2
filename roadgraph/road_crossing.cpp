// The scans pass over most roads with a bounding-box comparison on the raw positions. It is
// widened past anything the rounding to hundredths inside LineIntersection can move a
// coordinate (0.005 plus a few float steps), so it only drops roads that LineIntersection's
// own box test would refuse; every other road gets the full test, and the result is the same.
#include "roadgraph/road_crossing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "roadgraph/tesmo_utils.h"

namespace korvel {

namespace {
// Equal to within a millionth of the larger magnitude, or eight of the smallest positive
// floats near zero.
bool Near(float a, float b) {
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     8 * std::numeric_limits<float>::denorm_min());
    return std::fabs(a - b) < tolerance;
}
}  // namespace

bool SameVector3s(Vector3 v1, Vector3 v2) {
    return Near(v1.x, v2.x) && Near(v1.y, v2.y) && Near(v1.z, v2.z);
}

namespace {

float Widening(float v) {
    return 0.05f + 1e-5f * std::fabs(v);
}

// Raw coordinates beyond which a road cannot meet e once both are rounded.
struct SearchBox {
    float loX, hiX, loZ, hiZ;

    explicit SearchBox(const RoadSegment& e) {
        using TesmoUtils::RoundHundredths;
        const float x3 = RoundHundredths(e.first.x), x4 = RoundHundredths(e.second.x);
        const float z3 = RoundHundredths(e.first.z), z4 = RoundHundredths(e.second.z);
        const float minX = std::min(x3, x4), maxX = std::max(x3, x4);
        const float minZ = std::min(z3, z4), maxZ = std::max(z3, z4);
        loX = minX - Widening(minX);
        hiX = maxX + Widening(maxX);
        loZ = minZ - Widening(minZ);
        hiZ = maxZ + Widening(maxZ);
    }
    bool Excludes(const RoadSegment& g) const {
        const float ax = g.first.x, bx = g.second.x, az = g.first.z, bz = g.second.z;
        return (ax < loX && bx < loX) || (ax > hiX && bx > hiX) || (az < loZ && bz < loZ) ||
               (az > hiZ && bz > hiZ);
    }
};

bool SharesEnd(const RoadSegment& g, const RoadSegment& e) {
    return SameVector3s(g.first, e.first) || SameVector3s(g.first, e.second) ||
           SameVector3s(g.second, e.first) || SameVector3s(g.second, e.second);
}

bool Crosses(const RoadSegment& g, const RoadSegment& e) {
    if (SharesEnd(g, e)) return false;
    Vector3 unused;
    return TesmoUtils::LineIntersection(g.first, g.second, e.first, e.second, unused);
}

}  // namespace

bool EdgeIntersection(RoadSegment e, std::span<const RoadSegment> roads) {
    const SearchBox box(e);
    for (const RoadSegment& g : roads) {
        if (box.Excludes(g)) continue;
        if (Crosses(g, e)) return true;
    }
    return false;
}

MoveCrossing CanMoveCrossing(RoadSegment moveLine, std::span<const RoadSegment> newRoads,
                             std::span<const RoadSegment> roads, std::span<const int> ownRoads) {
    // One pass over the roads for all the tests; the earliest test in the order above that
    // finds a crossing decides.
    std::vector<RoadSegment> tests;
    tests.reserve(newRoads.size() + 1);
    tests.push_back(moveLine);
    tests.insert(tests.end(), newRoads.begin(), newRoads.end());
    std::vector<SearchBox> boxes;
    boxes.reserve(tests.size());
    for (const RoadSegment& t : tests) boxes.emplace_back(t);

    std::size_t earliest = tests.size();
    for (std::size_t r = 0; r < roads.size() && earliest > 0; ++r) {
        const RoadSegment& g = roads[r];
        bool own = false;
        bool ownKnown = false;
        for (std::size_t t = 0; t < earliest; ++t) {
            if (boxes[t].Excludes(g)) continue;
            if (t > 0) {
                if (!ownKnown) {
                    own = std::find(ownRoads.begin(), ownRoads.end(), static_cast<int>(r)) !=
                          ownRoads.end();
                    ownKnown = true;
                }
                if (own) continue;
            }
            if (Crosses(g, tests[t])) {
                earliest = t;
                break;
            }
        }
    }
    MoveCrossing result;
    if (earliest == 0) {
        result.kind = MoveCrossing::Kind::kMoveLine;
    } else if (earliest < tests.size()) {
        result.kind = MoveCrossing::Kind::kNewRoad;
        result.newRoad = static_cast<int>(earliest - 1);
    }
    return result;
}

}  // namespace korvel
