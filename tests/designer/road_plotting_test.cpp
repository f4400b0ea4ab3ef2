// Road plotting over the terrain: the straight run on flat ground, the sentinel of a fan
// without hits (the side stops growing), an unknown sampler, and the road object.
#include "engine/render/mesh_renderer.h"
#include "roadgraph/tesmo_road.h"
#include "tests/designer/designer_fixture.h"

namespace korvel::testing {
namespace {

using RoadPlotting = DesignerFixture;

TEST_F(RoadPlotting, OnFlatGroundTheEvenRuleRunsNearlyStraightFromStartToEnd) {
    TesmoNode& a = *graph->NewMasterNode({200, 0, 300}, 1);
    TesmoNode& b = *graph->NewMasterNode({400, 0, 300}, 1);
    LogCapture log;
    List<Vector3> path = designer->PlotPath(a, b, "road");
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "Plotting V0 (200.0, 0.0, 300.0) V1 (400.0, 0.0, 300.0)"));
    EXPECT_EQ(designer->dSample, 40);
    EXPECT_EQ(designer->dSnap, 10);
    ASSERT_GT(path.Count(), 10);
    EXPECT_EQ(path.front(), a.position);
    EXPECT_EQ(path.back(), b.position);
    for (const Vector3& p : path) EXPECT_NEAR(p.z, 300, 2 * designer->fovRange) << p.x;
    for (int i = 0; i + 1 < path.Count(); ++i) EXPECT_LT(path[i].x, path[i + 1].x + 1e-3);
}

TEST_F(RoadPlotting, AFanWithoutGroundStopsThatSideInsteadOfJumpingToTheSentinel) {
    // The end lies far off the terrain: the back side finds no ground and stays put.
    TesmoNode& a = *graph->NewMasterNode({100, 0, 300}, 1);
    TesmoNode& b = *graph->NewMasterNode({-200, 0, 300}, 1);
    LogCapture log;
    List<Vector3> path = designer->PlotPath(a, b, "road");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No position found in sampling"));
    for (const Vector3& p : path) EXPECT_GT(p.y, -100) << "sentinel in the path";
    EXPECT_EQ(path.back(), b.position);
    EXPECT_GT(path.Count(), 2);  // the front side still grew over the ground
}

TEST_F(RoadPlotting, AnUnknownSamplerGivesJustTheEnds) {
    TesmoNode& a = *graph->NewMasterNode({200, 0, 300}, 1);
    TesmoNode& b = *graph->NewMasterNode({400, 0, 300}, 1);
    designer->sampleType = static_cast<HeightSample>(7);
    List<Vector3> path = designer->PlotPath(a, b, "road");
    EXPECT_EQ(path, (List<Vector3>{a.position, b.position}));
}

TEST_F(RoadPlotting, MinElevationKeysOnTheDistanceFromZero) {
    // Ground at 25 m: every hit has key 25, so the least deviating ray is taken.
    terrain->SetHeights(0, 0, std::vector<std::vector<float>>(65, std::vector<float>(65, 0.25f)));
    Frame();
    designer->sampleType = HeightSample::MinElevation;
    Vector3 p = designer->SampleMinHeight({300, 25, 300}, {400, 25, 300});
    EXPECT_NEAR(p.y, 25, 0.01);
    EXPECT_GT(p.x, 300);
}

TEST_F(RoadPlotting, ARoadObjectIsMadeBetweenTwoNodeObjects) {
    TesmoNode& a = *graph->NewMasterNode({200, 0, 300}, 1);
    TesmoNode& b = *graph->NewMasterNode({400, 0, 300}, 1);
    designer->curRoadWidth = 24;
    SceneObject& road = designer->PlotRoadGameObject(*a.nodeObject, *b.nodeObject, "Plotted");
    EXPECT_EQ(road.name(), "Plotted");
    EXPECT_EQ(road.tag(), "Road");
    auto* r = road.GetComponent<TesmoRoad>();
    ASSERT_NE(r, nullptr);
    ASSERT_GE(r->cpPoints.Count(), 2);
    EXPECT_NEAR(r->cpPoints.front().x, 212, 0.01);  // pulled back by half the width
    EXPECT_NEAR(r->cpPoints.back().x, 388, 0.01);
}

}  // namespace
}  // namespace korvel::testing
