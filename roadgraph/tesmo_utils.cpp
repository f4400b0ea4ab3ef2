/*
 * Geometry helpers for roads, without shared state: side and crossing tests, curve plotting, point
 * layouts and two drawing shortcuts. The side and crossing tests round to hundredths first, so
 * tiny differences do not decide them. CreateBSpline only builds a longer control list and leaves
 * the sampling to CreateBezier, which computes each point with FindP.
 */
#include "roadgraph/tesmo_utils.h"

#include "engine/math/scalar.h"

namespace korvel::TesmoUtils {

float RoundHundredths(float v) {
    return RoundHalfEven(v * 100.0f) / 100.0f;
}

// Gives 1 when targetDir lies clockwise of fwd seen against up, -1 for the other side: fwd along
// z, targetDir along x and up along y give 1. A cross product that rounds to zero gives 0, so the
// tolerance depends on the vectors' lengths.
int AngleDir(Vector3 fwd, Vector3 targetDir, Vector3 up) {
    const Vector3 c = Cross(fwd, targetDir);
    const Vector3 rounded{RoundHundredths(c.x), RoundHundredths(c.y), RoundHundredths(c.z)};
    const float dir = Dot(rounded, up);
    if (dir > 0) return 1;
    if (dir < 0) return -1;
    return 0;
}

// Works in the x-z plane and leaves intersection.y as the caller set it; on false nothing is
// written. Touching counts as crossing, so non-parallel roads that share an end point are reported
// too.
bool LineIntersection(Vector3 p1, Vector3 p2, Vector3 p3, Vector3 p4, Vector3& intersection) {
    const float x1 = RoundHundredths(p1.x), z1 = RoundHundredths(p1.z);
    const float x2 = RoundHundredths(p2.x), z2 = RoundHundredths(p2.z);
    const float x3 = RoundHundredths(p3.x), z3 = RoundHundredths(p3.z);
    const float x4 = RoundHundredths(p4.x), z4 = RoundHundredths(p4.z);
    const float ax = x2 - x1, az = z2 - z1;
    const float bx = x3 - x4, bz = z3 - z4;

    // Bounding boxes, x then z.
    float lo = ax < 0 ? x2 : x1;
    float hi = ax < 0 ? x1 : x2;
    // bx and bz run from p4 to p3, so their sign tells which end of the second segment is the
    // lower one.
    if (bx > 0) {
        if (hi < x4 || x3 < lo) return false;
    } else if (hi < x3 || x4 < lo) {
        return false;
    }
    lo = az < 0 ? z2 : z1;
    hi = az < 0 ? z1 : z2;
    if (bz > 0) {
        if (hi < z4 || z3 < lo) return false;
    } else if (hi < z3 || z4 < lo) {
        return false;
    }

    const float cx = x1 - x3, cz = z1 - z3;
    // d / f is the crossing's place along the first segment and e / f along the second, both from
    // 0 to 1. Comparing with f, by its sign, avoids dividing. For (0,0)-(10,0) and (5,-5)-(5,5) in
    // x and z, f is 100 and d and e are 50, so they cross at (5,0).
    const float f = az * bx - ax * bz;
    const float d = bz * cx - bx * cz;
    if (f > 0) {
        if (d < 0 || d > f) return false;
    } else if (d > 0 || d < f) {
        return false;
    }
    // Has to stand before the divisions below; collinear segments get this far with d equal to 0,
    // even when they overlap.
    if (f == 0) return false;  // parallel or collinear
    const float e = ax * cz - az * cx;
    if (f > 0) {
        if (e < 0 || e > f) return false;
    } else if (e > 0 || e < f) {
        return false;
    }
    intersection.x = x1 + ax * d / f;
    intersection.z = z1 + az * d / f;
    return true;
}

}  // namespace korvel::TesmoUtils

#include <cmath>

#include "engine/core/log.h"
#include "engine/gui/gui.h"

namespace korvel::TesmoUtils {

namespace {

float PolylineLength(const List<Vector3>& points) {
    float total = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        total += Distance(points.at(i - 1), points.at(i));
    return total;
}

// One point of the curve: the control list shortened by one interpolation pass at t until
// one point is left.
Vector3 FindP(std::vector<Vector3>& scratch, const List<Vector3>& points, float t) {
    // Each pass overwrites the list in place, so every t needs a fresh copy. Values 0, 10, 10 at t
    // 0.5 become 5, 10 and then 7.5. The list must not be empty.
    scratch.assign(points.begin(), points.end());
    for (std::size_t n = scratch.size(); n > 1; --n)
        for (std::size_t i = 0; i + 1 < n; ++i)
            scratch[i] = LerpUnclamped(scratch[i], scratch[i + 1], t);
    return scratch[0];
}

}  // namespace

// The points are evenly spaced in t, not in distance, so segmentLength only sets their number: 100
// metres of control lines at 30 give 3 steps and 4 points.
List<Vector3> CreateBezier(const List<Vector3>& points, float segmentLength) {
    if (points.size() < 2) return points;
    const float steps = RoundHalfEven(PolylineLength(points) / segmentLength);
    // The negated comparisons also catch NaN, as from zero length divided by zero. A line shorter
    // than half a segment rounds to 0 steps and keeps just its ends.
    if (!(segmentLength > 0) || !(steps >= 1)) return {points.front(), points.back()};
    // The limit is applied before the cast, since converting a float too large for int is
    // undefined.
    const int count = steps > kMaxCurveSteps ? kMaxCurveSteps : static_cast<int>(steps);
    List<Vector3> curve;
    curve.reserve(count + 1);
    std::vector<Vector3> scratch;
    for (int i = 0; i <= count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count);
        curve.push_back(FindP(scratch, points, t));
    }
    // The ends are the control list's own ends, without rounding.
    curve.front() = points.front();
    curve.back() = points.back();
    return curve;
}

List<Vector3> CreateBSpline(const List<Vector3>& points, float segmentLength) {
    if (points.size() < 2) {
        Log::Error("Cannot Create a B-Spline out of <2 points!");
        return {};
    }
    if (points.size() == 2) return points;
    const std::size_t count = points.size();
    auto mid = [&](std::size_t i) { return (points.at(i) + points.at(i + 1)) * 0.5f; };
    List<Vector3> control;
    for (std::size_t i = 1; i + 1 < count; ++i) {
        if (i == 1) control.push_back(points.front());
        const Vector3 k = points.at(i);
        const Vector3 before = mid(i - 1), after = mid(i);
        // Shifts both midpoints so that k lies halfway between them. For (0,0), (10,0), (10,10) in
        // x and z, o is (2.5,-2.5) and the shifted midpoints are (7.5,-2.5) and (12.5,2.5).
        const Vector3 o = k - (before + after) * 0.5f;
        control.push_back(before + o);
        control.push_back(k);
        control.push_back(after + o);
        if (i == count - 2) control.push_back(points.back());
    }
    // Both ends now stand twice in the list, so three points give seven control points.
    control.insert(control.begin(), points.front());
    control.push_back(points.back());
    return CreateBezier(control, segmentLength);
}

// Starts at +z and runs clockwise seen from above, without repeating the first point: four points
// lie at +z, +x, -z and -x.
List<Vector3> PlotCircle(Vector3 center, float radius, int count) {
    List<Vector3> out;
    if (count <= 0) return out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(count);
        out.push_back({center.x + radius * std::sin(a), center.y, center.z + radius * std::cos(a)});
    }
    return out;
}

// start is the first corner, and the point in column c of row r has index r * columns + c.
List<Vector3> PlotGrid(Vector3 start, int columns, int rows, float spacing) {
    List<Vector3> out;
    if (columns <= 0 || rows <= 0) return out;
    // Widened before multiplying, so a large grid does not overflow int.
    out.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            out.push_back(start + Vector3{static_cast<float>(c) * spacing, 0,
                                          static_cast<float>(r) * spacing});
    return out;
}

void DrawScreenRect(Gui& gui, Rect rect, Color colour) {
    gui.FillRect(rect, colour);
}

void DrawScreenRectBorder(Gui& gui, Rect rect, float thickness, Color colour) {
    gui.DrawRectBorder(rect, thickness, colour);
}

}  // namespace korvel::TesmoUtils
