/*
 * Checks rotation, vector and scalar helpers against values worked out by hand. Angles are in
 * degrees, +y is up, and a positive turn about it carries +z towards +x. Results of trigonometry
 * are compared within a tolerance, while rounding and threshold rules are compared exactly. The
 * tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "engine/math/quaternion.h"
#include "engine/math/scalar.h"

using namespace korvel;

TEST(Rotation, PositiveTurnAboutYCarriesForwardOntoRight) {
    Vector3 v = Quaternion::Euler(0, 90, 0) * Vector3::Forward();
    EXPECT_TRUE(ApproxEqual(v, Vector3::Right()));
}

TEST(Rotation, EulerAppliesZThenXThenY) {
    Quaternion q = Quaternion::Euler(30, 40, 50);
    // The rightmost factor acts first on a vector. Three different angles keep a swapped order
    // from passing by symmetry.
    Quaternion expected = Quaternion::AngleAxis(40, Vector3::Up()) *
                          Quaternion::AngleAxis(30, Vector3::Right()) *
                          Quaternion::AngleAxis(50, Vector3::Forward());
    EXPECT_TRUE(ApproxEqual(q, expected));
}

TEST(Rotation, EulerAnglesRoundTripInto0To360) {
    struct Case {
        Vector3 in, out;
    };
    // Negative angles come back 360 higher (-10 as 350). The triple (45, 180, 0) is the same
    // rotation as (135, 0, 180), so it also pins which form is returned.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 370, 0}, {0, 10, 0}},
        {{45, 180, 0}, {45, 180, 0}},
    };
    for (const auto& c : cases) {
        Vector3 e = Quaternion::Euler(c.in).EulerAngles();
        EXPECT_TRUE(ApproxEqual(e, c.out, 1e-2f)) << e.x << " " << e.y << " " << e.z;
    }
}

TEST(Rotation, LookRotationFacesTheDirectionWithUpKept) {
    Quaternion q = Quaternion::LookRotation({1, 0, 1}, Vector3::Up());
    EXPECT_TRUE(ApproxEqual(q * Vector3::Forward(), Vector3{1, 0, 1}.Normalized()));
    EXPECT_TRUE(ApproxEqual(q * Vector3::Up(), Vector3::Up()));
    EXPECT_NEAR(q.EulerAngles().y, 45, 1e-3);
}

TEST(Rotation, AngleBetweenRotationsFollowsTheDotProductRule) {
    EXPECT_NEAR(Angle(Quaternion::Identity(), Quaternion::Euler(0, 90, 0)), 90, 1e-3);
    // Below the 0.999999 threshold the angle reads as zero.
    EXPECT_EQ(Angle(Quaternion::Identity(), Quaternion::Euler(0, 0.1f, 0)), 0);
    // The dot product is the cosine of half the angle: 0.1 degrees gives about 0.9999996, above
    // the threshold, and 0.2 gives about 0.9999985, below it.
    EXPECT_GT(Angle(Quaternion::Identity(), Quaternion::Euler(0, 0.2f, 0)), 0);
}

TEST(Rotation, SlerpTakesTheShorterArcAndClampsT) {
    Quaternion a = Quaternion::Euler(0, 10, 0), b = Quaternion::Euler(0, 350, 0);
    // The short arc spans 20 degrees through 0; the long one would have its middle at 180.
    EXPECT_NEAR(Slerp(a, b, 0.5f).EulerAngles().y, 0, 1e-2);
    EXPECT_TRUE(ApproxEqual(Slerp(a, b, 2), b));
}

TEST(VectorMath, SlerpTurnsDirectionAndMovesLengthLinearly) {
    Vector3 v = Slerp({2, 0, 0}, {0, 0, 4}, 0.5f);
    EXPECT_NEAR(v.Magnitude(), 3, 1e-4);
    EXPECT_NEAR(Angle(v, {1, 0, 0}), 45, 1e-3);
    EXPECT_TRUE(ApproxEqual(Slerp({2, 0, 0}, {0, 0, 4}, 5), {0, 0, 4}, 1e-4f));
}

TEST(VectorMath, NormaliseGivesZeroBelowTheThreshold) {
    EXPECT_EQ((Vector3{9e-6f, 0, 0}).Normalized(), Vector3{});
    EXPECT_TRUE(ApproxEqual(Vector3{2e-5f, 0, 0}.Normalized(), {1, 0, 0}));
}

TEST(VectorMath, AnglesSignedAndUnsigned) {
    EXPECT_NEAR(Angle({1, 0, 0}, {0, 0, 1}), 90, 1e-4);
    EXPECT_EQ(Angle({0, 0, 0}, {0, 0, 1}), 0);
    // From +z to +x is a clockwise (positive) turn about up.
    EXPECT_NEAR(SignedAngle({0, 0, 1}, {1, 0, 0}, Vector3::Up()), 90, 1e-4);
    EXPECT_NEAR(SignedAngle({1, 0, 0}, {0, 0, 1}, Vector3::Up()), -90, 1e-4);
}

TEST(Scalars, RoundingHalfToEvenAndSaturatingTruncation) {
    EXPECT_EQ(RoundToInt(2.5f), 2);
    EXPECT_EQ(RoundToInt(3.5f), 4);
    EXPECT_EQ(RoundToInt(-2.5f), -2);
    EXPECT_EQ(TruncateToInt(-1.9f), -1);
    // 1e20 does not fit an int, where a plain cast is undefined.
    EXPECT_EQ(TruncateToInt(1e20f), 2147483647);
    EXPECT_EQ(TruncateToInt(std::nanf("")), 0);
    EXPECT_EQ(Repeat360(-0.0f), 0);
    EXPECT_EQ(Repeat360(-90), 270);
}
