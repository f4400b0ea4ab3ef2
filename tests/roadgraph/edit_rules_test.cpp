// The length and spacing rules as the graph applies them: the boundary of 2 x roadWidth,
// widths and distances that are not sensible, and the node a move comes too close to.
#include "roadgraph/edit_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace korvel {
namespace {

TEST(NodesTooClose, RefusesUpToTwiceTheWidthAndWhateverIsNotANumber) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Vector3 b;
        float width;
        bool tooClose;
    };
    for (const Case& c :
         {Case{{48, 0, 0}, 24, true}, Case{{48.01f, 0, 0}, 24, false}, Case{{0, 0, 0}, -5, true},
          Case{{1, 0, 0}, -5, false}, Case{{nan, 0, 0}, 24, true}, Case{{100, 0, 0}, nan, false}})
        EXPECT_EQ(NodesTooClose({0, 0, 0}, c.b, c.width), c.tooClose)
            << c.b.x << " width " << c.width;
}

TEST(NodeWithin, FindsTheFirstOtherNodeWithinTheSpacing) {
    const std::vector<Vector3> nodes{{0, 0, 0}, {100, 0, 0}, {130, 0, 0}};
    EXPECT_EQ(NodeWithin(nodes, 0, {90, 0, 0}, 50), 1);
    EXPECT_EQ(NodeWithin(nodes, 1, {110, 0, 0}, 50), 2);  // the moved node itself does not count
    EXPECT_EQ(NodeWithin(nodes, 1, {50, 0, 0}, 50), 0);   // exactly the spacing is too close
    EXPECT_EQ(NodeWithin(nodes, -1, {300, 0, 0}, 50), -1);
}

}  // namespace
}  // namespace korvel
