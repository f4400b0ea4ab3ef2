// Road plotting: a path between two nodes grown from both ends at once, each step picking one
// terrain hit out of a fan of downward rays by one of three height rules.
#include <cmath>
#include <limits>
#include <sstream>

#include "designer/tesmo_designer.h"
#include "roadgraph/tesmo_graph.h"
#include "roadgraph/tesmo_utils.h"

namespace korvel {

namespace {

// Returned by a fan that hit no ground. Callers must test for it before using the point as a
// position.
constexpr Vector3 kNoSample{-999, 999, -999};

// Without the height, angles compare headings in plan only, whatever the slope.
Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}

// Degrees between a and b; 0 when either is too short to have a direction.
float DeviationAngle(Vector3 a, Vector3 b) {
    if (a.Magnitude() * b.Magnitude() < 1e-15f) return 0;
    return Angle(a, b);
}

std::string VectorText(Vector3 v) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(1);
    s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return s.str();
}

// Which hit a height rule keeps: key h and deviation w against the best so far.
enum class Rule { NoWorseOnBoth, EvenClimb };

// The starting values lose to any finite hit under either rule, so the first hit is taken.
struct FanBest {
    Vector3 point = kNoSample;
    float key = std::numeric_limits<float>::infinity();
    float deviation = 360;
};

}  // namespace

// The fan of rays shared by the three samplers. key(H) gives a hit's height key.
template <typename Key>
static Vector3 SampleFan(TesmoDesigner& d, Vector3 s, Vector3 t, Rule rule, Key key) {
    const float r = d.fovRange;
    const Vector3 toTarget = Flat(t - s);
    const Vector3 dir = toTarget.Normalized();
    // The fan runs from 45 degrees on one side of the target direction to 45 on the other. With
    // the target along +x and r = 10, offset is (10, 0, 10) and last is (10, 0, -10); five rays
    // then stand 22.5 degrees apart.
    const Vector3 side{-dir.z, 0, dir.x};
    Vector3 offset = dir * r + side * r;
    const Vector3 last = dir * r - side * r;
    float sweep = offset.Magnitude() * last.Magnitude() < 1e-15f ? 0 : Angle(offset, last);
    const int rays = d.nSample;
    const Vector3 axis = Cross(offset, last).Normalized();
    // A single ray has no gap to divide by, and a target straight above or below s gives no axis.
    // Both cases keep the offset unturned.
    const Quaternion step = rays > 1 && axis.Magnitude() > 0
                                ? Quaternion::AngleAxis(sweep / (rays - 1), axis)
                                : Quaternion::Identity();
    FanBest best;
    for (int i = 0; i < rays; ++i, offset = step * offset) {
        // Each ray starts slopeHeight above the level of s, which limits how far the ground may
        // rise in one step and still be hit from above.
        d.sampleHit = Physics::Raycast(s + offset + Vector3(0, d.slopeHeight, 0), Vector3::Down(),
                                       std::numeric_limits<float>::infinity(), d.roadMask);
        if (!d.sampleHit) continue;
        const Vector3 h = d.sampleHit->point;
        const float w = DeviationAngle(toTarget, Flat(h - s));
        const float k = key(h);
        // NoWorseOnBoth depends on ray order: after a best of key 3 at 20 degrees, a hit of key 1
        // at 30 degrees is refused. EvenClimb puts the key first and uses deviation only to break
        // ties.
        const bool take = rule == Rule::NoWorseOnBoth
                              ? (w <= best.deviation && k <= best.key)
                              : (k < best.key || (w < best.deviation && k == best.key));
        if (take) best = {h, k, w};
    }
    if ((best.point - kNoSample).SqrMagnitude() < 1e-10f)
        Log::Warning("No position found in sampling");
    return best.point;
}

Vector3 TesmoDesigner::SampleMinHeight(Vector3 srt, Vector3 dst) {
    // Rounding down makes heights within the same whole unit tie: 3.2 and 3.7 both give key 3,
    // leaving the deviation to decide.
    return SampleFan(*this, srt, dst, Rule::NoWorseOnBoth,
                     [](Vector3 h) { return std::fabs(std::floor(h.y)); });
}

Vector3 TesmoDesigner::SampleMinDiffHeight(Vector3 srt, Vector3 dst) {
    return SampleFan(*this, srt, dst, Rule::NoWorseOnBoth,
                     [srt](Vector3 h) { return std::fabs(std::floor(h.y - srt.y)); });
}

Vector3 TesmoDesigner::SampleEvenDiffHeight(Vector3 srt, Vector3 dst) {
    // The climb wanted per step, worked out afresh from the current ends. For ends 100 apart, 20
    // different in height and fovRange 10, e is 2; a hit 2.6 higher than srt rounds down to 2 and
    // gets the ideal key 0.
    const float steps = Distance(srt, dst) / fovRange;
    const float e = steps > 0 ? std::fabs(srt.y - dst.y) / steps : 0;
    return SampleFan(*this, srt, dst, Rule::EvenClimb,
                     [srt, e](Vector3 h) { return std::fabs(std::floor(h.y - srt.y) - e); });
}

// Growth starts at a0 and b0, which are also the first and last points returned. p and q serve
// only to set the number of passes.
List<Vector3> TesmoDesigner::GrowPath(Vector3 a0, Vector3 b0, Vector3 p, Vector3 q) {
    // Ends 95 apart with fovRange 10 allow 9 passes. A fovRange of zero or less allows none, and
    // the cap keeps the conversion to int in range.
    const double budget = fovRange > 0 ? std::floor(Distance(p, q) / fovRange) : 0;
    dSample = budget > 0 ? static_cast<int>(std::min(budget, 1.0e6)) : 0;
    dSnap = 2 * fovRange;
    List<Vector3> front{a0}, back{b0};
    Vector3 a = a0, b = b0;
    bool frontTurn = true;
    // A side whose fan found no ground stops growing (rather than carry on from the far-away
    // sentinel point); the other side goes on alone.
    bool stopped[2] = {false, false};
    for (int pass = 0; pass < dSample; ++pass) {
        // Two steps or less apart, the ends are joined directly by the returned list.
        if (Distance(a, b) <= dSnap) break;
        Vector3 (TesmoDesigner::*sampler)(Vector3, Vector3) = nullptr;
        switch (sampleType) {
            case HeightSample::EvenElevation:
                sampler = &TesmoDesigner::SampleEvenDiffHeight;
                break;
            case HeightSample::MinElevationDiff:
                sampler = &TesmoDesigner::SampleMinDiffHeight;
                break;
            case HeightSample::MinElevation:
                sampler = &TesmoDesigner::SampleMinHeight;
                break;
        }
        if (!sampler) continue;
        // Turns alternate, so a stopped side hands its turn over here. The other side is still
        // growing, since the loop ends once both have stopped.
        if (stopped[frontTurn ? 0 : 1]) frontTurn = !frontTurn;
        Vector3& end = frontTurn ? a : b;
        const Vector3 next = (this->*sampler)(end, frontTurn ? b : a);
        if ((next - kNoSample).SqrMagnitude() < 1e-10f) {
            stopped[frontTurn ? 0 : 1] = true;
            if (stopped[0] && stopped[1]) break;
        } else {
            end = next;
            (frontTurn ? front : back).push_back(next);
        }
        frontTurn = !frontTurn;
    }
    // The back half was collected outwards from b0, so it is added in reverse to make the list run
    // from a0 to b0.
    for (int i = back.Count() - 1; i >= 0; --i) front.push_back(back[i]);
    return front;
}

List<Vector3> TesmoDesigner::PlotPath(const TesmoNode& srtNode, const TesmoNode& dstNode,
                                      const std::string& /*roadName*/) {
    Log::Info("Plotting " + srtNode.name + " " + VectorText(srtNode.position) + " " + dstNode.name +
              " " + VectorText(dstNode.position));
    return GrowPath(srtNode.position, dstNode.position, srtNode.position, dstNode.position);
}

SceneObject& TesmoDesigner::PlotRoadGameObject(const SceneObject& srtNode,
                                               const SceneObject& dstNode,
                                               const std::string& roadName) {
    const Vector3 ps = srtNode.placement().position();
    const Vector3 pe = dstNode.placement().position();
    const Vector3 dir = (pe - ps).Normalized();
    const float w = curRoadWidth;
    // Both ends move half a road width towards each other in plan and keep their node's height.
    // For a width of 8 and nodes level along x, s lies 4 past the first node.
    const Vector3 s{ps.x + dir.x * w / 2, ps.y, ps.z + dir.z * w / 2};
    const Vector3 e{pe.x - dir.x * w / 2, pe.y, pe.z - dir.z * w / 2};
    List<Vector3> knots{s};
    // Growth begins one unit inside s and e, so the road leaves and reaches its nodes along the
    // straight line between them.
    for (const Vector3& p : GrowPath(s + dir, e - dir, s, e)) knots.push_back(p);
    knots.push_back(e - dir);
    knots.push_back(e);
    if (useCurve) knots = TesmoUtils::CreateBSpline(knots, static_cast<float>(segmentLength));
    // Comes after the spline so that the height adjustment works on the curve's own points.
    if (!smoothRoads) AdjustPathToTerrainHeight(knots);
    SceneObject& road = object().scene().CreateObject("Road");
    road.AddComponent<TesmoRoad>();
    road.SetTag(roadTag);
    road.GetComponent<TesmoRoad>()->ReplotRoad(knots);
    road.SetName(roadName);
    // Relative to the position the road has after ReplotRoad, so this must follow it.
    if (!terr) road.placement().SetPosition(road.placement().position() + Vector3(0, 0.11f, 0));
    return road;
}

}  // namespace korvel
