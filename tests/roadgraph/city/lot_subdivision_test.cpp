/*
 * Checks how a block outline is cut into building lots under given rules and a seed. The tests go
 * through one helper that starts a new generator from the seed, so no random state passes from one
 * call to the next. The shared block has its edges along the axes, which lets bounds, depths and
 * snapped cuts be read straight from the coordinates of the lot outlines.
 */
#include "roadgraph/city/lot_subdivision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/roadgraph/city/plan_checks.h"

using namespace korvel;
using namespace korvel::testing;

namespace {

// Counter-clockwise in (x, z), 6300 in area. The limits in the tests repeat its 90 and 70, so they
// have to change with it, and both are multiples of the snap size 10.
const PlanPolygon kBlock = {{0, 0}, {90, 0}, {90, 70}, {0, 70}};

std::vector<PlannedLot> Lots(const PlanPolygon& block, const LotRules& rules, std::int64_t seed) {
    CityRandom random(seed);
    return SubdivideLots(block, rules, random);
}

// The frontage range of 14 to 26 leaves room for the seed to show in the cuts. The refusal test
// starts from these rules and spoils one field at a time.
LotRules Varied() {
    LotRules rules;
    rules.minFrontage = 14;
    rules.maxFrontage = 26;
    rules.maxDepth = 30;
    rules.snapSize = 0;
    return rules;
}

// Compares the outlines in order; road sides and fronts are left out.
bool SameLots(const std::vector<PlannedLot>& a, const std::vector<PlannedLot>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].print != b[i].print) return false;
    return true;
}

TEST(LotSubdivision, TheSeedDecidesTheLots) {
    const auto first = Lots(kBlock, Varied(), 7);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(SameLots(first, Lots(kBlock, Varied(), 7)));
    bool anyDiffers = false;
    // One differing seed is enough, as two seeds may happen to give the same cuts.
    for (std::int64_t seed : {1, 2, 3, 8, 100})
        anyDiffers |= !SameLots(first, Lots(kBlock, Varied(), seed));
    EXPECT_TRUE(anyDiffers);
}

TEST(LotSubdivision, LotsTileTheBlockEdgeAndFaceTheirRoad) {
    for (std::int64_t seed = 0; seed < 20; ++seed) {
        const auto lots = Lots(kBlock, Varied(), seed);
        ASSERT_FALSE(lots.empty());
        double area = 0;
        for (const PlannedLot& lot : lots) {
            ASSERT_GE(lot.print.size(), 3u);
            EXPECT_GT(SignedArea2(lot.print), 0);
            area += PolygonArea(lot.print);
            for (Vector2z p : lot.print) {
                EXPECT_GE(p.x, -0.01f);
                EXPECT_LE(p.x, 90.01f);
                EXPECT_GE(p.z, -0.01f);
                EXPECT_LE(p.z, 70.01f);
            }
            ASSERT_FALSE(lot.roadSides.empty());
            // Every road side lies on the block's edge; the front points out across it.
            for (const auto& [a, b] : lot.roadSides) {
                // The smallest distance to the four edges is 0 on the edge: (30, 0) gives min(30,
                // 60, 0, 70) = 0.
                const Vector2z mid = Vector2z::Lerp(a, b, 0.5f);
                EXPECT_LT(std::min({mid.x, 90 - mid.x, mid.z, 70 - mid.z}), 0.02f);
            }
            EXPECT_NEAR(std::hypot(lot.front.x, lot.front.z), 1, 1e-4);
            Vector2z centre;
            for (Vector2z p : lot.print) centre = centre + p;
            centre = centre / Vector2z(static_cast<float>(lot.print.size()),
                                       static_cast<float>(lot.print.size()));
            const Vector2z outside = centre + Vector2z(lot.front.x * 80, lot.front.z * 80);
            EXPECT_FALSE(Inside(kBlock, outside)) << "seed " << seed;
        }
        EXPECT_LE(area, 90.0 * 70.0 + 1.0) << "lots do not overlap";
        // Only the middle, out of reach of the roads, stays unbuilt.
        EXPECT_GE(area, 0.5 * 90.0 * 70.0) << "seed " << seed;
    }
}

TEST(LotSubdivision, LotsStayWithinTheDepthAndFrontage) {
    LotRules rules;
    rules.minFrontage = rules.maxFrontage = 20;
    rules.maxDepth = 30;
    rules.snapSize = 0;
    for (const PlannedLot& lot : Lots(kBlock, rules, 3)) {
        float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
        for (Vector2z p : lot.print) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
        }
        // Depth runs along z for some lots and along x for others, so the sides are compared by
        // length.
        const float longSide = std::max(maxX - minX, maxZ - minZ);
        const float shortSide = std::min(maxX - minX, maxZ - minZ);
        EXPECT_LE(longSide, 30.01f);
        EXPECT_LE(shortSide, 20.01f);
    }
}

TEST(LotSubdivision, CutsSnapToTheSnapSize) {
    LotRules rules;
    rules.minFrontage = rules.maxFrontage = 20;
    rules.maxDepth = 30;
    rules.snapSize = 10;
    for (const PlannedLot& lot : Lots(kBlock, rules, 5))
        for (Vector2z p : lot.print) {
            // remainder measures to the nearest multiple: 9.995 gives -0.005, where fmod would
            // give 9.995.
            EXPECT_NEAR(std::remainder(p.x, 10.0f), 0, 0.01) << p.x;
            EXPECT_NEAR(std::remainder(p.z, 10.0f), 0, 0.01) << p.z;
        }
}

TEST(LotSubdivision, UnusableRulesOrPiecesGiveNoLots) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    LotRules zero = Varied();
    zero.minFrontage = 0;
    LotRules notANumber = Varied();
    notANumber.maxDepth = nan;
    EXPECT_TRUE(Lots(kBlock, zero, 0).empty());
    EXPECT_TRUE(Lots(kBlock, notANumber, 0).empty());
    EXPECT_TRUE(Lots({{0, 0}, {10, 0}}, Varied(), 0).empty());
    EXPECT_TRUE(Lots({{0, 0}, {nan, 0}, {10, 10}}, Varied(), 0).empty());
}

}  // namespace
