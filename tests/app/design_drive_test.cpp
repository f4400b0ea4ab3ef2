// Driving a design: a 3 x 3 grid laid in the designer scene goes to a driving scene of its own
// ("Drive"), where the city stands as designed, bots drive its blocks and a Checkpoints game
// ends when its gates are passed in order; "Menu" brings the designer back with the design.
#include <gtest/gtest.h>

#include <map>

#include "designer/tesmo_designer.h"
#include "engine/physics/collider.h"
#include "engine/settings/settings_store.h"
#include "game/controller/korvel_game.h"
#include "game/menu/pause_menu.h"
#include "packages/waypoints/waypoint_circuit.h"
#include "roadgraph/city/city_from_design.h"
#include "roadgraph/city/tesmo_cell.h"
#include "roadgraph/tesmo_graph.h"
#include "tests/app/headless_game.h"
#include "tests/app/run_korvel.h"
#include "world/traffic_bot.h"
#include "world/waypoint_route.h"

using namespace korvel;
using namespace korvel::testing;

namespace {

// What of a network must come back exactly: nodes, roads with their control points, cells.
struct NetworkRecord {
    std::map<std::string, Vector3> nodes;
    std::map<std::pair<std::string, std::string>, std::vector<Vector3>> roads;
    std::map<std::vector<std::string>, int> cellTypes;  // by sorted node names

    static NetworkRecord Of(const TesmoGraph& g) {
        NetworkRecord r;
        for (const Ref<TesmoNode>& n : g.masterGraph) r.nodes[n->name] = n->position;
        for (const Ref<SceneObject>& o : g.roads) {
            const auto* road = o->GetComponent<TesmoRoad>();
            r.roads[std::minmax(road->srtNode->name, road->dstNode->name)] =
                std::vector<Vector3>(road->cpPoints.begin(), road->cpPoints.end());
        }
        for (const Ref<GraphCell>& c : g.cells) {
            std::vector<std::string> names;
            for (const Ref<TesmoNode>& n : c->cycleNodes) names.push_back(n->name);
            std::sort(names.begin(), names.end());
            r.cellTypes[names] = dynamic_cast<const TesmoCell&>(*c).parameters.buildingType;
        }
        return r;
    }
};

void ExpectSameNetwork(const NetworkRecord& a, const NetworkRecord& b) {
    ASSERT_EQ(a.nodes.size(), b.nodes.size());
    for (const auto& [name, at] : a.nodes) {
        ASSERT_TRUE(b.nodes.count(name)) << name;
        EXPECT_LT((b.nodes.at(name) - at).Magnitude(), 1e-3f) << name;
    }
    ASSERT_EQ(a.roads.size(), b.roads.size());
    for (const auto& [ends, points] : a.roads) {
        ASSERT_TRUE(b.roads.count(ends)) << ends.first << "-" << ends.second;
        const auto& other = b.roads.at(ends);
        ASSERT_EQ(points.size(), other.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            // Either way round: the graph may keep a road's ends in the other order.
            const Vector3 q = other[i], r = other[other.size() - 1 - i];
            EXPECT_LT(std::min((q - points[i]).Magnitude(), (r - points[i]).Magnitude()), 1e-3f);
        }
    }
    EXPECT_EQ(a.cellTypes, b.cellTypes);
}

class DesignDrive : public ::testing::Test {
  protected:
    DesignDrive() { SettingsStore::SetFolder(data.path()); }
    ~DesignDrive() override { SettingsStore::SetFolder({}); }

    void Frames(int n, const std::vector<InputEvent>& first = {}) {
        for (int i = 0; i < n; ++i)
            game.engine.Frame(1.0f / 60, i == 0 ? first : std::vector<InputEvent>{});
    }
    template <typename T>
    T* Find() {
        return game.engine.scene().FindComponentOfType<T>();
    }
    // Frames until `done` holds, at most `most`; whether it held.
    template <typename Done>
    bool Until(Done done, int most) {
        for (int i = 0; i < most; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    bool CellsBusy() {
        for (const Ref<GraphCell>& c : Find<TesmoGraph>()->cells)
            if (dynamic_cast<const TesmoCell&>(*c).processing()) return true;
        return false;
    }

    // The designer scene with a grid of 4 x 4 nodes (3 x 3 blocks) laid, its middle block
    // made industrial.
    TesmoDesigner& DesignGrid() {
        EXPECT_EQ(game.Load("designer"), std::nullopt);
        Frames(3);
        TesmoDesigner* designer = Find<TesmoDesigner>();
        designer->spacing = 240;  // 1200 m of terrain: 4 x 4 nodes
        designer->StartSequence(designer->CreateGridCity(), "CreateGridCity");
        EXPECT_TRUE(Until([&] { return !designer->showGridProgress && !CellsBusy(); }, 3000));
        Frames(2);  // the grid's sequence ends the frame after its last building
        TesmoGraph& g = *Find<TesmoGraph>();
        EXPECT_EQ(g.masterGraph.Count(), 16);
        EXPECT_EQ(g.cells.Count(), 9);
        auto& middle = dynamic_cast<TesmoCell&>(*g.cells[4]);
        middle.parameters.buildingType = 1;
        middle.UpdateCell();
        EXPECT_TRUE(Until([&] { return !CellsBusy(); }, 600));
        return *designer;
    }

    TempFolder data;
    HeadlessGame game;
};

TEST_F(DesignDrive, AGridIsDrivenWithTrafficAndACheckpointGameThenTheDesignerComesBack) {
    TesmoDesigner& designer = DesignGrid();
    const NetworkRecord before = NetworkRecord::Of(*Find<TesmoGraph>());
    const std::vector<float> heights(designer.terr->heights.begin(), designer.terr->heights.end());
    designer.driveMode = "checkpoints";
    ASSERT_TRUE(designer.DriveDesign()) << designer.logs;
    Frames(1);
    ASSERT_EQ(game.engine.activeSceneName(), "drive");
    EXPECT_TRUE(std::filesystem::is_regular_file(data / "drive/drive.scene.json"));

    // The city stands as designed, with its circuits round every block both ways.
    CityFromDesign* city = Find<CityFromDesign>();
    ASSERT_NE(city, nullptr);
    ASSERT_TRUE(Until([&] { return city->done || city->refused; }, 3000)) << city->error;
    ASSERT_TRUE(city->done) << city->error;
    EXPECT_EQ(city->nodes, 16);
    EXPECT_EQ(city->cells, 9);
    EXPECT_GE(city->circuits, 18);
    ExpectSameNetwork(before, NetworkRecord::Of(*Find<TesmoGraph>()));

    // The player picks the first car; the gates stand along the roads.
    InputEvent start;
    start.type = InputEvent::Type::Tap;
    start.widget = "UI/Select/Start";
    Frames(10, {start});
    KorvelGame* korvel = Find<KorvelGame>();
    ASSERT_NE(korvel, nullptr);
    ASSERT_TRUE(korvel->car);
    ASSERT_EQ(korvel->gameType, GameType::Checkpoints);
    ASSERT_GE(korvel->checkpoints.Count(), 3);

    // Bots spawn on the circuits and drive.
    Frames(600);
    std::map<const TrafficBot*, Vector3> was;
    auto bots = game.engine.scene().FindComponentsOfType<TrafficBot>();
    ASSERT_GE(bots.size(), 2u);
    for (TrafficBot* b : bots) was[b] = b->object().placement().position();
    Frames(180);
    int moving = 0;
    for (TrafficBot* b : game.engine.scene().FindComponentsOfType<TrafficBot>())
        if (was.count(b) && (b->object().placement().position() - was[b]).Magnitude() > 10)
            ++moving;
    EXPECT_GE(moving, 2);

    // A gate out of turn does not count; in order, the last one ends the game.
    SceneObject& car = *korvel->car;
    auto visit = [&](int gate) {
        const Vector3 at = korvel->checkpoints[gate]->placement().position();
        car.placement().SetPosition(at + Vector3(0, 0.5f, 0));
        Frames(3);
    };
    ASSERT_TRUE(korvel->isStart);
    visit(2);
    EXPECT_EQ(korvel->nextCheckpointIndex, 0);
    for (int i = 0; i < korvel->checkpoints.Count() && korvel->isStart; ++i) visit(i);
    EXPECT_FALSE(korvel->isStart) << "the game ends at the last gate";
    SceneObject* end = game.engine.scene().FindByPath("UI/End");
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->activeSelf());

    // "Menu" on the end screen: back in the designer, the same design and terrain.
    InputEvent menu;
    menu.type = InputEvent::Type::Tap;
    menu.widget = "UI/End/Menu";
    Frames(2, {menu});
    ASSERT_EQ(game.engine.activeSceneName(), "designer");
    CityFromDesign* back = Find<CityFromDesign>();
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(Until([&] { return back->done || back->refused; }, 3000)) << back->error;
    ASSERT_TRUE(back->done) << back->error;
    ExpectSameNetwork(before, NetworkRecord::Of(*Find<TesmoGraph>()));
    TesmoDesigner* again = Find<TesmoDesigner>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->driveMode, "checkpoints");
    ASSERT_EQ(again->terr->heights.size(), heights.size());
    EXPECT_TRUE(std::equal(heights.begin(), heights.end(), again->terr->heights.begin()));
}

TEST_F(DesignDrive, TheWrittenSceneFilePlaysInTheExecutable) {
    TesmoDesigner& designer = DesignGrid();
    designer.driveMode = "collect";
    ASSERT_TRUE(designer.DriveDesign()) << designer.logs;
    Frames(1);
    // "Restart" plays the same scene file again.
    Ref<CityFromDesign> first = Find<CityFromDesign>();
    ASSERT_TRUE(first);
    Find<PauseMenu>()->Restart();
    Frames(1);
    EXPECT_EQ(game.engine.activeSceneName(), "drive");
    EXPECT_FALSE(first);
    EXPECT_NE(Find<CityFromDesign>(), nullptr);
    const std::string scene = (data / "drive/drive.scene.json").string();
    KorvelRun r =
        RunKorvelExe({"--headless", "--scene", scene, "--frames", "400"}, data.path().string());
    ASSERT_EQ(r.exitStatus, 0) << r.errorOutput;
    auto city = DumpedComponents(r.dump, "City", "CityFromDesign");
    ASSERT_EQ(city.size(), 1u);
    EXPECT_EQ(city[0]["fields"]["done"], true) << city[0]["fields"]["error"];
    EXPECT_EQ(city[0]["fields"]["cells"], 9);
    auto place = DumpedComponents(r.dump, "Placement", "PlaceAlongCircuit");
    ASSERT_EQ(place.size(), 1u);
    EXPECT_EQ(place[0]["fields"]["placed"], true);
    // The design waiting for the designer (process-wide) is taken back, so no later test of this
    // process opens the designer on it.
    ASSERT_EQ(game.Load("designer"), std::nullopt);
    Frames(1);
    EXPECT_NE(Find<CityFromDesign>(), nullptr);
}

TEST_F(DesignDrive, BackFromDrivingTheEditsBeforeItUndoAndNothingIsOffered) {
    TesmoDesigner& designer = DesignGrid();
    designer.CommitStep();  // the industrial block: a step, and an autosave newer than a quit
    const std::size_t steps = designer.history().undoCount();
    ASSERT_GE(steps, 1u);
    ASSERT_TRUE(designer.DriveDesign()) << designer.logs;
    Frames(1);
    Find<PauseMenu>()->BackToMenu();
    Frames(2);
    ASSERT_EQ(game.engine.activeSceneName(), "designer");
    CityFromDesign* back = Find<CityFromDesign>();
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(Until([&] { return back->done || back->refused; }, 3000)) << back->error;
    Frames(1);
    TesmoDesigner* again = Find<TesmoDesigner>();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->restoreOffer);  // the designer was left on purpose
    EXPECT_EQ(again->history().current().nodes.size(), 16u);
    ASSERT_EQ(again->history().undoCount(), steps);

    // Undoing the block's change after the drive gives the block back its first district.
    auto middleType = [&] {
        return dynamic_cast<const TesmoCell&>(*Find<TesmoGraph>()->cells[4])
            .parameters.buildingType;
    };
    ASSERT_EQ(middleType(), 1);
    ASSERT_TRUE(again->UndoStep()) << again->logs;
    EXPECT_EQ(middleType(), 0);
    EXPECT_EQ(again->history().undoCount(), steps - 1);
    ASSERT_TRUE(again->RedoStep()) << again->logs;
    EXPECT_EQ(middleType(), 1);
}

}  // namespace
