/*
 * Pins down the small value types of the geometry code: the plan vector Vector2z, the triangle
 * with its bounding rectangle, and the lot records with their constructor defaults. Each test
 * builds its values directly and needs no scene or shared state.
 */
#include <gtest/gtest.h>

#include "designer/geometry/city_records.h"
#include "designer/geometry/ear_clip_triangle.h"
#include "designer/geometry/vector2z.h"

using namespace korvel;

// A quarter of the way from (1, 2) to (5, -6) is (1 + 1, 2 - 2) = (2, 0). Unlimited, 1.5 would
// overshoot to (7, -10).
TEST(Vector2z, LerpLimitsTheFractionToZeroToOne) {
    Vector2z a(1, 2), b(5, -6);
    EXPECT_EQ(Vector2z::Lerp(a, b, 1.5f), b);
    EXPECT_EQ(Vector2z::Lerp(a, b, -1), a);
    EXPECT_EQ(Vector2z::Lerp(a, b, 0.25f), Vector2z(2, 0));
}

// The plan's second axis is z: it pairs with z of a Vector3 but with y of a Vector2. Height is
// dropped on the way in and comes back as 0.
TEST(Vector2z, ConvertsToAndFromThePlaneAxes) {
    EXPECT_EQ(Vector2z(Vector3(1, 7, 3)), Vector2z(1, 3));
    EXPECT_EQ(Vector2z(Vector2(1, 3)), Vector2z(1, 3));
    Vector2z p(4, 5);
    EXPECT_EQ(p.vector3(), Vector3(4, 0, 5));
    EXPECT_EQ(p.vector2(), Vector2(4, 5));
    p.SetVector3({8, 9, 10});
    EXPECT_EQ(p, Vector2z(8, 10));
    p.SetVector2({1, 2});
    EXPECT_EQ(p, Vector2z(1, 2));
    p.SetY(6);
    EXPECT_EQ(p.z, 6);
    EXPECT_EQ(p.y(), 6);
    EXPECT_EQ(Vector2z::zero(), Vector2z());
}

TEST(Vector2z, ArithmeticWorksPerComponent) {
    Vector2z a(6, 8), b(2, 4);
    EXPECT_EQ(a + b, Vector2z(8, 12));
    EXPECT_EQ(a - b, Vector2z(4, 4));
    EXPECT_EQ(a * b, Vector2z(12, 32));
    EXPECT_EQ(a / b, Vector2z(3, 2));
}

// The rectangle's y and height hold z values. In the third case x runs from -2 to 3 and z from -4
// to 5, giving a size of 5 by 9.
TEST(EarClipTriangle, BoundsAreTheSmallestRectangleAroundTheCorners) {
    struct Case {
        Vector2z a, b, c;
        Rect bounds;
    };
    const Case cases[] = {
        {{0, 0}, {4, 1}, {2, 3}, {0, 0, 4, 3}},
        {{4, 3}, {0, 1}, {2, 0}, {0, 0, 4, 3}},  // a is the maximum corner
        {{1, 1}, {-2, 5}, {3, -4}, {-2, -4, 5, 9}},
        {{2, 2}, {2, 2}, {2, 2}, {2, 2, 0, 0}},
    };
    for (const Case& c : cases) {
        EarClipTriangle t(c.a, c.b, c.c);
        EXPECT_EQ(t.bounds, c.bounds)
            << t.bounds.x << " " << t.bounds.y << " " << t.bounds.width << " " << t.bounds.height;
        EXPECT_EQ(t.b, c.b);
    }
}

TEST(TesmoLot, NewLotIsEmptyAndDefaultLotIsNot) {
    List<Vector3> outline = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}};
    TesmoLot lot(outline, {TesmoListWrapper({{0, 0, 0}, {0, 0, 10}})}, {0, 0, 1});
    EXPECT_TRUE(lot.empty);
    EXPECT_EQ(lot.lotPrint, outline);
    ASSERT_EQ(lot.roadSides.size(), 1u);
    EXPECT_EQ(lot.roadSides[0].vectorList.size(), 2u);
    EXPECT_EQ(lot.fwd, Vector3(0, 0, 1));
    EXPECT_FALSE(lot.useDoor);
    EXPECT_TRUE(lot.footPrint.empty());

    // The flag differs between the constructors, so a default lot reads as not empty although it
    // has no outline or road sides.
    TesmoLot blank;
    EXPECT_FALSE(blank.empty);
    EXPECT_TRUE(blank.lotPrint.empty() && blank.roadSides.empty());
    EXPECT_EQ(TesmoFloat(2.5f).listLoc, 0);
    EXPECT_EQ(TesmoFloat(2.5f, 7).listLoc, 7);
    EXPECT_FALSE(TesmoVector3(1, 2, 3).isCorner || TesmoVector3(1, 2, 3).insidePoly);
}
