// Lots of a city block: a buildable piece (from InsetBlock) split again and again across its
// longer side until each part is no deeper than the style allows and no wider than a lot
// frontage, drawn from the cell's segment sizes. Parts without road access (the middle of a
// large block) stay unbuilt and are not returned. The same piece, rules and random stream
// give the same lots.
#pragma once

#include <utility>
#include <vector>

#include "designer/geometry/plan_polygon.h"
#include "roadgraph/city/city_random.h"

namespace korvel {

struct LotRules {
    float minFrontage = 20;  // metres along the road, lower bound of a lot's width
    float maxFrontage = 20;  // upper bound of it
    float maxDepth = 30;     // metres a lot reaches back from its road
    float snapSize = 12;     // cuts fall on multiples of this from a part's end (0: anywhere)
    float deviance = 0.5f;   // 0: every cut halves its part; 1: cuts anywhere in its middle 60 %
};

struct PlannedLot {
    PlanPolygon print;  // counter-clockwise in the plan
    // The lot's edges that lie on the block's edge, so face a road: (start, end) in the
    // direction of print.
    std::vector<std::pair<Vector2z, Vector2z>> roadSides;
    Vector2z front;  // unit direction from the lot towards its longest road side
};

// Rules with a non-finite or non-positive size give no lots.
std::vector<PlannedLot> SubdivideLots(const PlanPolygon& piece, const LotRules& rules,
                                      CityRandom& random);

}  // namespace korvel
