// Terrain fitting: where a pad lands (sizes 1, 3, 4, clipped at the map's edges), the full
// refit from the start-up map, highest-first order, the damper, the preview, path snapping.
#include "designer/terrain_pad.h"
#include "tests/designer/designer_fixture.h"

namespace korvel::testing {
namespace {

TEST(PadUnder, CentresOddPadsPutsTheExtraSampleOfEvenOnesLowAndClipsAtTheEdges) {
    // 64 samples over 640 m: sample = metres / 10.
    const Vector3 corner{0, 0, 0}, size{640, 100, 640};
    struct Case {
        Vector3 point;
        int area;
        std::optional<TerrainPad> pad;
    };
    const Case cases[] = {
        {{205, 0, 305}, 1, TerrainPad{20, 30, 1, 1}},
        {{205, 0, 305}, 3, TerrainPad{19, 29, 3, 3}},
        {{205, 0, 305}, 4, TerrainPad{18, 28, 4, 4}},
        {{5, 0, 5}, 3, TerrainPad{0, 0, 2, 2}},        // clipped at the low edges
        {{635, 0, 635}, 4, TerrainPad{61, 61, 3, 3}},  // clipped at the high edges
        {{-500, 0, 300}, 3, std::nullopt},             // wholly outside
        {{205, 0, 305}, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<TerrainPad> pad = PadUnder(c.point, corner, size, 64, 64, c.area);
        ASSERT_EQ(pad.has_value(), c.pad.has_value()) << c.point.x << " area " << c.area;
        if (!pad) continue;
        EXPECT_EQ(pad->column, c.pad->column);
        EXPECT_EQ(pad->row, c.pad->row);
        EXPECT_EQ(pad->width, c.pad->width);
        EXPECT_EQ(pad->height, c.pad->height);
    }
}

using TerrainFitting = DesignerFixture;

// Map sample of a world point (65 samples over 1000 m).
int SampleOf(float metres) {
    return static_cast<int>(metres / 1000 * 65);
}

TEST_F(TerrainFitting, AFullFitWithoutRoadsRestoresTheStartUpMapAndCountsNothing) {
    const auto start = terrain->GetHeights(0, 0, 65, 65);
    terrain->SetHeights(10, 10, {{0.4f}});
    LogCapture log;
    designer->updateTerrain = true;
    Frame();
    EXPECT_FALSE(designer->updateTerrain);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Upated All Paths: 0"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "All Points: 0"));
    EXPECT_EQ(terrain->GetHeights(0, 0, 65, 65), start);
}

TEST_F(TerrainFitting, OverlappingPadsTakeTheLowerPointAndTheDamperLiftsOneGoFits) {
    designer->terrainHeightArea = 3;
    // Two points 1 m apart share their pads; the lower one is written last and wins.
    designer->DropTerrainAtVectors({{300, 20.11f, 300}, {301, 40.11f, 300}});
    const float pad = terrain->HeightAt(SampleOf(300), SampleOf(300));
    EXPECT_NEAR(pad, 0.2f + designer->heightDamper, 1e-5);
    EXPECT_NEAR(designer->desiredHeight, 0.2f + designer->heightDamper, 1e-5);
    // The preview writes the same point without the damper.
    designer->StartSequence(designer->PreviewTerrainAtVectors({{300, 20.11f, 300}}),
                            "PreviewTerrainAtVectors");
    EXPECT_NEAR(terrain->HeightAt(SampleOf(300), SampleOf(300)), 0.2f, 1e-5);
    EXPECT_EQ(terrain->HeightAt(SampleOf(300) + 2, SampleOf(300)), 0);  // outside the 3 x 3 pad
}

TEST_F(TerrainFitting, ThePreviewStepsOnePointPerDelayAndEndsAtOnceWhenAFitIsAsked) {
    designer->delay = 0.05f;
    designer->StartSequence(
        designer->PreviewTerrainAtVectors({{100, 10.11f, 100}, {500, 30.11f, 500}}),
        "PreviewTerrainAtVectors");
    // Highest first: the point at 500 is flattened at once, the one at 100 after the delay.
    EXPECT_NEAR(terrain->HeightAt(SampleOf(500), SampleOf(500)), 0.3f, 1e-5);
    EXPECT_EQ(terrain->HeightAt(SampleOf(100), SampleOf(100)), 0);
    Frames(6);
    EXPECT_NEAR(terrain->HeightAt(SampleOf(100), SampleOf(100)), 0.1f, 1e-5);

    designer->updateTerrain = true;
    const auto before = terrain->GetHeights(0, 0, 65, 65);
    designer->updateTerrain = false;
    designer->updateTerrain = true;
    designer->StartSequence(designer->PreviewTerrainAtVectors({{700, 50.11f, 700}}),
                            "PreviewTerrainAtVectors");
    EXPECT_EQ(terrain->GetHeights(0, 0, 65, 65), before);
}

TEST_F(TerrainFitting, AFullFitFlattensUnderEveryRoadPoint) {
    Click(1, 200, 200);
    Click(1, 500, 200);
    LogCapture log;
    designer->heightDamper = 0;
    terrain->SetHeights(0, 0, std::vector<std::vector<float>>(65, std::vector<float>(65, 0.5f)));
    designer->updateTerrain = true;
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Upated All Paths: 1"));
    // The start-up map (flat at 0) is restored first, then the road's pads are set just under it.
    EXPECT_EQ(terrain->HeightAt(SampleOf(700), SampleOf(700)), 0);
    EXPECT_NEAR(terrain->HeightAt(SampleOf(350), SampleOf(200)), -0.0011f, 1e-4);
}

TEST_F(TerrainFitting, PathsSnapOntoTheTerrainOnly) {
    terrain->SetHeights(0, 0, std::vector<std::vector<float>>(65, std::vector<float>(65, 0.25f)));
    Frame();
    List<Vector3> path{{300, 0, 300}, {-300, 0, 300}};
    designer->AdjustPathToTerrainHeight(path);
    EXPECT_NEAR(path[0].y, 25, 0.01);
    EXPECT_EQ(path[1], Vector3(-300, 0, 300));  // no terrain there: unchanged
}

}  // namespace
}  // namespace korvel::testing
