// The grid city: its size arithmetic (ties to even), one node or one grid position per frame,
// the progress label, refused connections, and clearing the graph while it runs.
#include "designer/grid_city.h"

#include <cmath>
#include <sstream>
#include <string>
#include <utility>

#include "engine/gui/headless_gui.h"
#include "roadgraph/city/tesmo_cell.h"
#include "tests/designer/designer_fixture.h"

namespace korvel::testing {
namespace {

TEST(GridCount, RoundsHalvesToEvenAndNeverGoesBelowZero) {
    struct Case {
        float size, spacing;
        int count;
    };
    for (const Case& c : {Case{1000, 100, 9}, Case{250, 100, 2}, Case{350, 100, 2},
                          Case{450, 100, 4}, Case{150, 100, 0}, Case{50, 100, 0},
                          Case{2000, 100, 19}, Case{100, 0, 0}, Case{100, -5, 0}})
        EXPECT_EQ(GridCount(c.size, c.spacing), c.count) << c.size << " / " << c.spacing;
}

TEST(GridProgress, IsAWholePercentWithTiesToEven) {
    EXPECT_EQ(GridProgress(235, 234), 0);  // 0.43 %
    EXPECT_EQ(GridProgress(8, 7), 12);     // 12.5 % -> 12
    EXPECT_EQ(GridProgress(8, 5), 38);     // 37.5 % -> 38
    EXPECT_EQ(GridProgress(235, 0), 100);
    EXPECT_EQ(GridProgress(10, -3), 100);  // never past 100
    EXPECT_EQ(GridProgress(0, 0), 0);
    EXPECT_EQ(GridTotalUnits(9, 9), 235);
}

class GridCity : public DesignerFixture {
  protected:
    HeadlessGui& Gui() { return static_cast<HeadlessGui&>(*services.gui); }
    void StartFromTheButton() { ClickScreen(0, GuiPoint(95, 255)); }
};

TEST_F(GridCity, LaysEightyOneNodesAndTheirRoadsAndShowsProgressBelowOneHundred) {
    const GuiRecord* button = Gui().Find(GuiRecord::Kind::Button, "Grid City");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->rect, Rect(10, 240, 170, 30));
    Frame({Mouse(InputEvent::Type::MouseDown, 0, GuiPoint(95, 255))});
    // The first step ran at once: one node, progress 0, the button gone from the next pass.
    EXPECT_EQ(graph->masterGraph.Count(), 1);
    EXPECT_TRUE(designer->showGridProgress);
    EXPECT_EQ(designer->gridProgress, 0);
    EXPECT_EQ(designer->gridX, 9);
    EXPECT_EQ(designer->gridY, 9);
    Frame({Mouse(InputEvent::Type::MouseUp, 0, GuiPoint(95, 255))});
    EXPECT_EQ(Gui().Find(GuiRecord::Kind::Button, "Grid City"), nullptr);
    std::vector<std::string> shown;
    int frames = 0;
    while (designer->showGridProgress && frames++ < 400) {
        Frame();
        for (const GuiRecord& r : Gui().lastPass())
            if (r.kind == GuiRecord::Kind::Label && !r.text.empty() && r.text.back() == '%') {
                shown.push_back(r.text);
                EXPECT_EQ(r.rect, Rect(150, 210, designer->x, designer->y));
                EXPECT_EQ(r.color, (Color{1, 235.0f / 255, 4.0f / 255, 1}));
            }
    }
    EXPECT_FALSE(designer->showGridProgress);
    EXPECT_EQ(designer->gridProgress, 100);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "100%"), 0);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(graph->masterGraph.Count(), 81);
    EXPECT_EQ(graph->masterGraph[0]->name, "V0");
    EXPECT_NEAR(graph->masterGraph[0]->position.x, 100, 1e-3);
    EXPECT_NEAR(graph->masterGraph.back()->position.z, 900, 1e-3);
    EXPECT_EQ(graph->graphEdges.Count(), 2 * 9 * 8);
    EXPECT_EQ(graph->cells.Count(), 64);
    // About two frames per grid point, then at most one frame per cell for the finish.
    EXPECT_GE(frames, 2 * 81 - 5);
    EXPECT_LE(frames, 2 * 81 + 64 + 5);
}

// Every cell as the finish leaves it once all buildings stand: its block, lots and buildings.
std::string CityDigest(TesmoGraph& graph) {
    std::ostringstream out;
    out.precision(6);
    for (const Ref<GraphCell>& c : graph.cells) {
        const auto* cell = dynamic_cast<const TesmoCell*>(c.get());
        if (!cell) {
            out << "no cell\n";
            continue;
        }
        out << cell->object().name() << " road heights " << cell->lotsUseRoadHeight << " refusal "
            << static_cast<int>(cell->lastRefusal()) << " block";
        for (const Ref<TesmoNode>& n : cell->cycleNodes) out << " " << (n ? n->name : "-");
        out << "\n lots " << cell->lots.Count();
        for (const TesmoLot& lot : cell->lots)
            for (const Vector3& p : lot.lotPrint) out << " " << p.x << "," << p.y << "," << p.z;
        out << "\n buildings " << cell->buildings.Count();
        for (const Ref<SceneObject>& b : cell->buildings) {
            const Vector3 p = b ? b->placement().position() : Vector3{};
            out << " " << (b ? b->name() : "-") << "@" << p.x << "," << p.y << "," << p.z;
        }
        out << "\n";
    }
    return out.str();
}

// A grid city laid in a scene of its own (the physics world of another run would differ),
// with the finish given this budget.
class GridCityRun : public DesignerFixture {
  public:
    explicit GridCityRun(double finishBudgetMs) {
        designer->gridFinishBudgetMs = finishBudgetMs;
        // Rolling ground, so that lots on the road heights differ from lots on the terrain.
        const int n = terrain->resolution;
        std::vector<std::vector<float>> rows(n, std::vector<float>(n));
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                rows[r][c] = 0.05f + 0.04f * std::sin(0.3f * c) * std::cos(0.2f * r);
        terrain->SetHeights(0, 0, rows);
        Frames(2);
    }
    void TestBody() override {}
    using DesignerFixture::graph;
    bool Busy() const {
        for (const Ref<GraphCell>& c : graph->cells)
            if (auto* cell = dynamic_cast<TesmoCell*>(c.get()); cell && cell->processing())
                return true;
        return false;
    }
    // Until every building stands; returns the frames of the finish (cells shown, label on).
    int Lay() {
        designer->StartSequence(designer->CreateGridCity(), "CreateGridCity");
        int frames = 0, finishFrames = 0;
        while (designer->showGridProgress && frames++ < 600) {
            finishFrames += !graph->cells.empty();
            Frame();
        }
        EXPECT_FALSE(designer->showGridProgress);
        EXPECT_EQ(designer->gridProgress, 100);
        while (Busy() && frames++ < 5000) Frame();
        EXPECT_FALSE(Busy());
        int buildings = 0;
        for (const Ref<GraphCell>& c : graph->cells)
            if (auto* cell = dynamic_cast<TesmoCell*>(c.get()))
                buildings += cell->buildings.Count();
        EXPECT_GT(buildings, 64);
        EXPECT_EQ(graph->cells.Count(), 64);
        return finishFrames;
    }
};

TEST(GridCityFinish, SpreadOverFramesItBuildsTheCityTheOneFrameFinishBuilds) {
    std::string spread, atOnce;
    {
        GridCityRun run(1.0);
        EXPECT_GT(run.Lay(), 1);
        spread = CityDigest(*run.graph);
    }
    {
        GridCityRun run(0);
        EXPECT_EQ(run.Lay(), 0);  // the cells appeared in the frame that hid the label
        atOnce = CityDigest(*run.graph);
    }
    EXPECT_TRUE(spread == atOnce) << "the cities differ";
}

TEST_F(GridCity, ClearingTheGraphWhileItRunsStopsTheSequence) {
    StartFromTheButton();
    Frames(20);
    ASSERT_TRUE(designer->showGridProgress);
    ClickScreen(0, GuiPoint(60, 225));  // "Clear Graph"
    EXPECT_FALSE(designer->showGridProgress);
    EXPECT_TRUE(graph->masterGraph.empty());
    Frames(5);
    EXPECT_TRUE(graph->masterGraph.empty());
    EXPECT_NE(Gui().Find(GuiRecord::Kind::Button, "Grid City"), nullptr);
}

class SmallGridCity : public DesignerFixture {
  protected:
    SmallGridCity() : DesignerFixture({100, 100, 100}) {}
};

TEST_F(SmallGridCity, WithTheDefaultSpacingEveryConnectionIsRefused) {
    designer->spacing = 10;
    designer->StartSequence(designer->CreateGridCity(), "CreateGridCity");
    Frames(200);
    EXPECT_FALSE(designer->showGridProgress);
    EXPECT_EQ(graph->masterGraph.Count(), 81);
    EXPECT_TRUE(graph->graphEdges.empty());
    EXPECT_TRUE(graph->cells.empty());
}

TEST_F(GridCity, GridPointsWithoutTerrainBelowThemLeaveTheirSlotsEmpty) {
    // The grid is laid out over a plan larger than the ground: the points of its first row
    // and column find no terrain, and the pairs that involve them stay unconnected.
    SceneObject& plan = engine.scene().CreateObject("Plan");
    plan.placement().SetPosition({-150, 0, -150});
    auto& planTerrain = plan.AddComponent<TerrainCollider>();
    planTerrain.size = {400, 100, 400};
    plan.SetActive(false);
    designer->terr = &planTerrain;
    designer->StartSequence(designer->CreateGridCity(), "CreateGridCity");
    Frames(40);
    EXPECT_FALSE(designer->showGridProgress);
    ASSERT_EQ(graph->masterGraph.Count(), 4);
    EXPECT_NEAR(graph->masterGraph[0]->position.x, 50, 1e-3);
    EXPECT_EQ(graph->graphEdges.Count(), 4);
    EXPECT_EQ(graph->cells.Count(), 1);
    EXPECT_LT(designer->gridProgress, 100);  // the missing nodes' units were never done
}

}  // namespace
}  // namespace korvel::testing
