/*
 * Checks the geometry and drawing helpers by small inputs whose results can be worked out by hand.
 * The helpers keep no state between these tests, so the tests can run in any order. Crossing and
 * turn tests work on coordinates rounded to hundredths, which is why many inputs sit just beside a
 * rounding limit. Curve and shape helpers return point lists, checked for length, end points and a
 * few samples, including empty or unusable input. Messages and drawing are observed through
 * LogCapture and HeadlessGui.
 */
#include "roadgraph/tesmo_utils.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/gui/headless_gui.h"
#include "roadgraph/road_crossing.h"
#include "tests/roadgraph/graph_fixture.h"

namespace korvel {
namespace {

using TesmoUtils::LineIntersection;

TEST(TesmoUtils, LineIntersectionOnHundredths) {
    struct Case {
        const char* name;
        Vector3 p1, p2, p3, p4;
        bool meets;
    };
    // Parallel segments give no meeting point, even when they overlap on one line. The values
    // 1.125 and 1.375 are exact in binary, so in hundredths they are true halves, 112.5 and 137.5,
    // and really test rounding to even.
    const Case cases[] = {
        {"crossing", {0, 0, 0}, {10, 0, 10}, {0, 0, 10}, {10, 0, 0}, true},
        {"one end on the other's middle", {0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {5, 0, 10}, true},
        {"ends meeting", {0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 0, 10}, true},
        {"apart", {0, 0, 0}, {10, 0, 0}, {5, 0, 1}, {5, 0, 10}, false},
        {"parallel", {0, 0, 0}, {10, 0, 0}, {0, 0, 1}, {10, 0, 1}, false},
        {"collinear and overlapping", {0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {15, 0, 0}, false},
        {"height is ignored", {0, -50, 0}, {10, 50, 10}, {0, 7, 10}, {10, 3, 0}, true},
        // 0.004 rounds to 0: the gap closes; 0.006 rounds to 0.01: it stays.
        {"gap below half a hundredth", {0, 0, 0}, {10, 0, 0}, {5, 0, 0.004f}, {5, 0, 10}, true},
        {"gap above half a hundredth", {0, 0, 0}, {10, 0, 0}, {5, 0, 0.006f}, {5, 0, 10}, false},
        // Halves go to the even hundredth: 1.125 -> 1.12 meets an end at 1.12, 1.375 -> 1.38
        // misses one at 1.37.
        {"half down to even", {-5, 0, 0}, {1.12f, 0, 0}, {1.125f, 0, -5}, {1.125f, 0, 5}, true},
        {"half up to even", {-5, 0, 0}, {1.37f, 0, 0}, {1.375f, 0, -5}, {1.375f, 0, 5}, false},
    };
    for (const Case& c : cases) {
        // Adds the case name to a failure message, as the line number is the same for all cases.
        SCOPED_TRACE(c.name);
        Vector3 at{0, 42, 0};
        EXPECT_EQ(LineIntersection(c.p1, c.p2, c.p3, c.p4, at), c.meets);
        // Either order of the two segments gives the same answer.
        Vector3 other;
        EXPECT_EQ(LineIntersection(c.p3, c.p4, c.p1, c.p2, other), c.meets);
    }
    Vector3 at{0, 42, 0};
    ASSERT_TRUE(LineIntersection({0, 0, 0}, {10, 0, 10}, {0, 0, 10}, {10, 0, 0}, at));
    // The segments are the two diagonals of a 10 by 10 square, so they meet at its centre.
    EXPECT_FLOAT_EQ(at.x, 5);
    EXPECT_FLOAT_EQ(at.z, 5);
    EXPECT_EQ(at.y, 42);  // left as the caller passed it
}

TEST(TesmoUtils, SameVector3sAndAngleDir) {
    EXPECT_TRUE(SameVector3s({1, 2, 3}, {1, 2, 3.0000001f}));
    EXPECT_TRUE(SameVector3s({0, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(SameVector3s({1, 2, 3}, {1, 2, 3.001f}));
    EXPECT_FALSE(SameVector3s({0, 0, 0}, {0, 1e-3f, 0}));
    // The tolerance shrinks with the values: about half a billion floats lie between 0 and 1e-20f,
    // far more than the few steps allowed.
    EXPECT_FALSE(
        SameVector3s({0, 0, 0}, {0, 0, 1e-20f}));  // near zero only a few float steps count

    using TesmoUtils::AngleDir;
    const Vector3 north{0, 0, 1};
    EXPECT_EQ(AngleDir(north, {1, 0, 0}, Vector3::Up()), 1);       // a right turn
    EXPECT_EQ(AngleDir(north, {-1, 0, 0}, Vector3::Up()), -1);     // a left turn
    EXPECT_EQ(AngleDir(north, {0.004f, 0, 1}, Vector3::Up()), 0);  // parallel after rounding
    // 0.006 rounds to 0.01, the smallest sideways part that still counts as a turn.
    EXPECT_EQ(AngleDir(north, {0.006f, 0, 1}, Vector3::Up()), 1);
}

TEST(TesmoUtils, CreateBezierSamplesEverySegmentLength) {
    using TesmoUtils::CreateBezier;
    const List<Vector3> line{{0, 0, 0}, {10, 0, 0}};
    const List<Vector3> sampled = CreateBezier(line, 2);
    // 10 / 2 gives 5 steps, and both ends are included, so there are 6 points.
    ASSERT_EQ(sampled.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(sampled[i].x, 2.0f * i, 1e-4f);

    // A quadratic curve: the middle sample is halfway between the middle control point and
    // the chord.
    const List<Vector3> arch{{0, 0, 0}, {10, 0, 10}, {20, 0, 0}};
    // Each leg is about 14.14 long and the segment length is half of that, so the path along the
    // control points gives 4 steps and 5 points. Measured along the chord of 20, it would be 2.83,
    // rounded to 3 steps.
    const List<Vector3> curve = CreateBezier(arch, Distance(arch[0], arch[1]) / 2);
    ASSERT_EQ(curve.size(), 5u);
    // At the middle the weights are 1/4, 1/2 and 1/4: x is 5 + 5 = 10 and z is half of 10.
    EXPECT_TRUE(ApproxEqual(curve[2], {10, 0, 5}, 1e-4f));
    EXPECT_EQ(curve.front(), arch.front());
    EXPECT_EQ(curve.back(), arch.back());

    // 5 / 2 = 2.5 steps rounds to 2.
    EXPECT_EQ(CreateBezier({{0, 0, 0}, {5, 0, 0}}, 2).size(), 3u);
    // No step to take, or no usable segment length: the two ends.
    const List<Vector3> ends{{0, 0, 0}, {1, 0, 0}};
    // 1 / 10 of a step rounds to none, so the inner control point is dropped and the two ends
    // remain.
    EXPECT_EQ(CreateBezier({{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}}, 10), ends);
    EXPECT_EQ(CreateBezier({{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}}, 0), ends);
    EXPECT_EQ(CreateBezier({{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}}, -1), ends);
    EXPECT_EQ(CreateBezier({{3, 0, 0}}, 1).size(), 1u);
    // A tiny segment length is limited instead of filling memory.
    EXPECT_EQ(CreateBezier(line, 1e-9f).size(),
              static_cast<std::size_t>(TesmoUtils::kMaxCurveSteps) + 1);
}

TEST(TesmoUtils, CreateBSpline) {
    using TesmoUtils::CreateBSpline;
    LogCapture log;
    EXPECT_TRUE(CreateBSpline({{1, 0, 0}}, 1).empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot Create a B-Spline out of <2 points!"));
    const List<Vector3> two{{0, 0, 0}, {3, 0, 3}};
    // Two knots come back as they are, however short the segment length, since there is no inner
    // knot to bend towards.
    EXPECT_EQ(CreateBSpline(two, 0.1f), two);
    const List<Vector3> knots{{0, 0, 0}, {50, 0, 30}, {100, 0, 0}};
    const List<Vector3> curve = CreateBSpline(knots, 5);
    ASSERT_GT(curve.size(), 3u);
    EXPECT_EQ(curve.front(), knots.front());
    EXPECT_EQ(curve.back(), knots.back());
    // The curve bends towards the inner knot without reaching past it.
    float highest = 0;
    for (const Vector3& p : curve) highest = std::max(highest, p.z);
    // The end knots lie at z = 0, so any height comes from the inner knot at z = 30.
    EXPECT_GT(highest, 10);
    EXPECT_LT(highest, 30);
}

TEST(TesmoUtils, PlotCircleAndPlotGrid) {
    const List<Vector3> circle = TesmoUtils::PlotCircle({1, 2, 3}, 10, 4);
    ASSERT_EQ(circle.size(), 4u);
    // The circle starts at +z from the centre, 3 + 10 = 13, and goes clockwise seen from above, a
    // quarter turn per point when there are four.
    EXPECT_TRUE(ApproxEqual(circle[0], {1, 2, 13}, 1e-4f));
    EXPECT_TRUE(ApproxEqual(circle[1], {11, 2, 3}, 1e-4f));
    EXPECT_TRUE(ApproxEqual(circle[2], {1, 2, -7}, 1e-4f));
    EXPECT_TRUE(TesmoUtils::PlotCircle({}, 1, 0).empty());

    const List<Vector3> grid = TesmoUtils::PlotGrid({5, 1, 5}, 3, 2, 10);
    // Points run row by row, so the index is row * 3 + column: index 4 is row 1, column 1, at 5 +
    // 10 on both x and z.
    ASSERT_EQ(grid.size(), 6u);
    EXPECT_EQ(grid[2], (Vector3{25, 1, 5}));   // row 0, column 2
    EXPECT_EQ(grid[4], (Vector3{15, 1, 15}));  // row 1, column 1
    EXPECT_TRUE(TesmoUtils::PlotGrid({}, -1, 3, 1).empty());
}

TEST(TesmoUtils, ScreenRectanglesGoToTheGuiPass) {
    HeadlessGui gui;
    gui.BeginPass();
    TesmoUtils::DrawScreenRect(gui, {10, 20, 30, 40}, {0.8f, 0.8f, 0.95f, 0.25f});
    TesmoUtils::DrawScreenRectBorder(gui, {10, 20, 30, 40}, 2, Color::Red());
    gui.EndPass();
    // One record per call, in call order; the border is a single record with a thickness, not four
    // filled strips.
    ASSERT_EQ(gui.lastPass().size(), 2u);
    EXPECT_EQ(gui.lastPass()[0].kind, GuiRecord::Kind::FillRect);
    EXPECT_EQ(gui.lastPass()[0].rect.width, 30);
    EXPECT_EQ(gui.lastPass()[0].color.a, 0.25f);
    EXPECT_EQ(gui.lastPass()[1].kind, GuiRecord::Kind::RectBorder);
    EXPECT_EQ(gui.lastPass()[1].thickness, 2);
}

}  // namespace
}  // namespace korvel
