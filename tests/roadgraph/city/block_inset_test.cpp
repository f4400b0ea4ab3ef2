/*
 * Checks how a closed cycle of road centre lines becomes the buildable ground inside it.
 * InsetBlock moves every side in by half the road width and returns either pieces or a refusal, so
 * the tests look at ok() or the refusal before relying on the pieces. The shapes are chosen so
 * that areas can be worked out by hand, and probe points show which ground was kept where an area
 * alone would not tell. They range from a plain square through dead ends and touching blocks to
 * cycles that enclose nothing usable.
 */
#include "roadgraph/city/block_inset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "tests/roadgraph/city/plan_checks.h"

using namespace korvel;
using namespace korvel::testing;

namespace {

// Listed counter-clockwise; the first test reverses it to cover the other winding.
const PlanPolygon kSquare = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};

TEST(BlockInset, SquareLosesHalfARoadOnEverySide) {
    for (bool reversed : {false, true}) {
        PlanPolygon cycle = kSquare;
        if (reversed) std::reverse(cycle.begin(), cycle.end());
        const BlockInset inset = InsetBlock(cycle, 10);
        ASSERT_TRUE(inset.ok()) << BlockRefusalText(inset.refusal);
        ASSERT_EQ(inset.pieces.size(), 1u);
        const PlanPolygon& piece = inset.pieces[0];
        EXPECT_GT(SignedArea2(piece), 0) << "pieces run counter-clockwise whatever the cycle does";
        EXPECT_NEAR(PolygonArea(piece), 90.0 * 90.0, 1.0);
        for (Vector2z p : piece) {
            // The distance to the nearer side is 5 along both axes, so every point of the piece
            // must sit at one of the four inset corners.
            EXPECT_NEAR(std::min(p.x, 100 - p.x), 5, 0.01);
            EXPECT_NEAR(std::min(p.z, 100 - p.z), 5, 0.01);
        }
    }
}

TEST(BlockInset, CornersOfAnEllAreCutSquare) {
    // Reflex corner at (50, 50): the inset corner stands half a road width off both roads.
    const PlanPolygon ell = {{0, 0}, {100, 0}, {100, 50}, {50, 50}, {50, 100}, {0, 100}};
    const BlockInset inset = InsetBlock(ell, 10);
    ASSERT_TRUE(inset.ok());
    ASSERT_EQ(inset.pieces.size(), 1u);
    // With 5 off each road, the lower bar spans 5 to 95 by 5 to 45, which is 90 x 40. The upright
    // above it spans 5 to 45 by 45 to 95, which is 40 x 50. The inset reflex corner is at (45,
    // 45), between the two points probed below.
    EXPECT_NEAR(PolygonArea(inset.pieces[0]), 90 * 40 + 40 * 50, 1.0);
    EXPECT_TRUE(InsideAny(inset.pieces, {44, 44}));
    EXPECT_FALSE(InsideAny(inset.pieces, {47, 47}))
        << "the road round the reflex corner is kept clear";
}

TEST(BlockInset, CulDeSacRoadIsTakenOutOfTheBlock) {
    // The cycle runs up the dead end from (50, 100) to (50, 60) and back.
    const PlanPolygon cycle = {{0, 0},   {100, 0},  {100, 100}, {50, 100},
                               {50, 60}, {50, 100}, {0, 100}};
    const BlockInset inset = InsetBlock(cycle, 10);
    ASSERT_TRUE(inset.ok()) << BlockRefusalText(inset.refusal);
    EXPECT_FALSE(InsideAny(inset.pieces, {50, 80}));
    EXPECT_FALSE(InsideAny(inset.pieces, {50, 56})) << "the square end reaches past the dead end";
    EXPECT_TRUE(InsideAny(inset.pieces, {50, 50}));
    EXPECT_TRUE(InsideAny(inset.pieces, {30, 80}));
    // The dead-end road takes x from 45 to 55. Its square end reaches down to z = 55, and the
    // inset along the top already removed everything above 95, so another 10 x 40 is lost from the
    // 90 x 90.
    EXPECT_NEAR(TotalArea(inset.pieces), 8100 - 10 * 40, 2.0);
}

TEST(BlockInset, BlockAroundAnotherTouchingAtACornerKeepsOnlyItsOwnFace) {
    // The outer face walks round the square, then round the inner block (the other way) that
    // touches it at the node (0, 0).
    const PlanPolygon cycle = {{0, 0}, {100, 0}, {100, 100}, {0, 100},
                               {0, 0}, {20, 40}, {40, 40},   {40, 20}};
    const BlockInset inset = InsetBlock(cycle, 4);
    ASSERT_TRUE(inset.ok()) << BlockRefusalText(inset.refusal);
    EXPECT_FALSE(InsideAny(inset.pieces, {32, 32})) << "inside the inner block";
    EXPECT_TRUE(InsideAny(inset.pieces, {70, 70}));
    EXPECT_TRUE(InsideAny(inset.pieces, {10, 60}));
    // The outer square shrinks to 96 x 96 and the inner block covers 800. The result must be
    // smaller still, because the roads round the inner block take ground too.
    EXPECT_LT(TotalArea(inset.pieces), 96.0 * 96.0 - 800);
}

TEST(BlockInset, NarrowWaistSplitsTheBlock) {
    // Two 50 x 50 squares joined by a passage 8 wide: roads 10 wide close the passage.
    const PlanPolygon dumbbell = {{0, 0},    {50, 0},  {50, 21}, {80, 21}, {80, 0},  {130, 0},
                                  {130, 50}, {80, 50}, {80, 29}, {50, 29}, {50, 50}, {0, 50}};
    // Taking 5 off both sides of the passage needs 10 and it has 8, so nothing of it survives and
    // each square stands alone.
    const BlockInset inset = InsetBlock(dumbbell, 10);
    ASSERT_TRUE(inset.ok());
    EXPECT_EQ(inset.pieces.size(), 2u);
}

TEST(BlockInset, DegenerateCyclesAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        PlanPolygon cycle;
        float roadWidth;
        BlockRefusal refusal;
    } cases[] = {
        {"no points", {}, 10, BlockRefusal::kTooFewPoints},
        {"two points", {{0, 0}, {50, 0}}, 10, BlockRefusal::kTooFewPoints},
        {"there and back", {{0, 0}, {50, 0}, {0, 0}, {50, 0}}, 10, BlockRefusal::kTooFewPoints},
        {"coincident nodes", {{5, 5}, {5, 5}, {5, 5}}, 10, BlockRefusal::kTooFewPoints},
        {"collinear", {{0, 0}, {50, 0}, {100, 0}}, 10, BlockRefusal::kNoArea},
        {"NaN position", {{0, 0}, {nan, 0}, {100, 100}}, 10, BlockRefusal::kNotFinite},
        {"far away", {{0, 0}, {1e30f, 0}, {100, 100}}, 10, BlockRefusal::kNotFinite},
        {"NaN road width", kSquare, nan, BlockRefusal::kNotFinite},
        {"bow tie", {{0, 0}, {100, 100}, {100, 0}, {0, 100}}, 10, BlockRefusal::kCrossing},
        {"roads cover it", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 12, BlockRefusal::kNothingLeft},
    };
    for (const auto& c : cases) {
        const BlockInset inset = InsetBlock(c.cycle, c.roadWidth);
        EXPECT_EQ(inset.refusal, c.refusal) << c.what;
        // A refusal must leave no partial pieces behind for a caller to build on.
        EXPECT_TRUE(inset.pieces.empty()) << c.what;
    }
}

TEST(BlockInset, NodeHeightThatIsNoNumberIsRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The plan positions are all valid here; NaN in a height alone is enough to refuse the cycle.
    const std::vector<Vector3> cycle = {{0, 0, 0}, {100, nan, 0}, {100, 0, 100}, {0, 0, 100}};
    EXPECT_EQ(InsetBlock(cycle, 10).refusal, BlockRefusal::kNotFinite);
}

TEST(BlockInset, ZeroRoadWidthKeepsTheWholeBlock) {
    const BlockInset inset = InsetBlock(kSquare, 0);
    ASSERT_TRUE(inset.ok());
    EXPECT_NEAR(TotalArea(inset.pieces), 10000, 0.5);
}

}  // namespace
