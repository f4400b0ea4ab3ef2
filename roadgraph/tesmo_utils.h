// TesmoUtils: small geometric routines of the road graph on plain vectors: the crossing test
// of new and moved roads, the side test of the cul-de-sac splicing, the curves that roads are
// plotted along, circles and grids of points for the designer's overlays and grid city, and
// two screen-rectangle helpers for the GUI pass. Horizontal plane is (x, z), y up.
#pragma once

#include "engine/core/list.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector3.h"

namespace korvel {
class Gui;
}

namespace korvel::TesmoUtils {

// v rounded to hundredths, halves to even (the road editor's working precision).
float RoundHundredths(float v);

// Which side of fwd the direction targetDir lies on about up: the cross product
// fwd x targetDir with each component rounded to hundredths, dotted with up. 1 for a
// clockwise (right) turn seen from above, -1 for a counter-clockwise (left) one, 0 when the
// two are parallel to within that rounding.
int AngleDir(Vector3 fwd, Vector3 targetDir, Vector3 up);

// Whether the segments p1-p2 and p3-p4 meet in the (x, z) plane, ends touching included,
// after every x and z is rounded to hundredths. Parallel and collinear segments never meet.
// On a meeting, intersection's x and z are set to the meeting point; its y is left alone.
bool LineIntersection(Vector3 p1, Vector3 p2, Vector3 p3, Vector3 p4, Vector3& intersection);

// The Bezier curve with control points `points` (repeated linear interpolation), sampled at
// steps + 1 even parameter values, steps = the polyline length / segmentLength rounded half to
// even. With no step to take (a curve shorter than half a segment, or a segmentLength that is
// not positive) the result is the first and the last point; fewer than two points come back
// as they are. The step count is limited to kMaxCurveSteps.
inline constexpr int kMaxCurveSteps = 100000;
List<Vector3> CreateBezier(const List<Vector3>& points, float segmentLength);
// A smooth curve through the inner points: each inner point gets two control points beside
// it, parallel to the line between its neighbouring midpoints, and the whole control list
// goes to CreateBezier. Fewer than two points: the error "Cannot Create a B-Spline out of <2
// points!" and an empty list; exactly two come back unchanged.
List<Vector3> CreateBSpline(const List<Vector3>& points, float segmentLength);
// count points on the horizontal circle: point i at a = 2 pi i / count lies at
// center + radius (sin a, 0, cos a).
List<Vector3> PlotCircle(Vector3 center, float radius, int count);
// columns x rows points, row r and column c at start + (c spacing, 0, r spacing); columns
// vary fastest.
List<Vector3> PlotGrid(Vector3 start, int columns, int rows, float spacing);
// In the GUI pass: the rectangle filled, or its four edges drawn thickness pixels wide inside.
void DrawScreenRect(Gui& gui, Rect rect, Color colour);
void DrawScreenRectBorder(Gui& gui, Rect rect, float thickness, Color colour);

}  // namespace korvel::TesmoUtils
