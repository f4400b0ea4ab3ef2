// The designer scene played headless through a timeline: three right clicks lay two roads,
// "Clear Graph" empties the graph, "Grid City" lays an 11 x 11 grid whose blocks fill with
// lots, "Fit Terrain" fits the ground to the roads, F switches to the car and W drives it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/app/run_korvel.h"

using namespace korvel::testing;

TEST(DesignerScene, ATimelineBuildsAGridCityFitsTheTerrainAndDrivesTheCar) {
    const TempFolder folder;
    const std::string data = folder.path().string();
    const std::string log = data + "/run.log";
    KorvelRun run =
        RunKorvelExe({"--headless", "--scene", "designer", "--input",
                      KORVEL_TEST_DATA_DIR "/designer/build_and_drive.timeline.json", "--log", log},
                     data);
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
    auto designer = DumpedComponents(run.dump, "Design Camera", "TesmoDesigner");
    ASSERT_EQ(designer.size(), 1u);
    const auto& d = designer[0]["fields"];
    EXPECT_EQ(d["gridX"], 11);
    EXPECT_EQ(d["gridY"], 11);
    EXPECT_EQ(d["gridProgress"], 100.0);
    EXPECT_EQ(d["showGridProgress"], false);
    EXPECT_EQ(d["updateTerrain"], false);
    auto graph = DumpedComponents(run.dump, "Graph", "TesmoGraph");
    ASSERT_EQ(graph.size(), 1u);
    EXPECT_EQ(graph[0]["fields"]["nodeCount"], 121);  // restarted at 0 by Clear Graph
    EXPECT_EQ(graph[0]["fields"]["roads"].size(), 2u * 11 * 10);
    // The car is the view now, the design camera off.
    const auto* car = DumpedObjectAt(run.dump, "Car");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ((*car)["active"], true);
    EXPECT_GT((*car)["position"][2].get<double>(), 2.0);  // driven forwards from the spawn point
    auto camera = DumpedComponents(run.dump, "Design Camera", "Camera");
    ASSERT_EQ(camera.size(), 1u);
    EXPECT_EQ(camera[0]["enabled"], false);
    // One fit over every road's centre line.
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Upated All Paths: 220"), std::string::npos)
        << text.str().substr(0, 2000);
    EXPECT_EQ(text.str().find("error"), std::string::npos);
}
