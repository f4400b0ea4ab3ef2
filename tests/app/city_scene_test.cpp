// The city demo scene played headless: a grid of roads laid through the road graph's editing
// operations, its blocks found, and every block filled with lots and buildings.
#include <gtest/gtest.h>

#include "tests/app/run_korvel.h"

using namespace korvel::testing;

TEST(CityScene, AGridOfRoadsBecomesNineBlocksOfBuildings) {
    const TempFolder folder;
    const std::string data = folder.path().string();
    ASSERT_FALSE(data.empty());
    KorvelRun run = RunKorvelExe({"--headless", "--scene", "city", "--frames", "60"}, data);
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
    auto builder = DumpedComponents(run.dump, "Builder", "GridCityDemo");
    ASSERT_EQ(builder.size(), 1u);
    const auto& f = builder[0]["fields"];
    EXPECT_EQ(f["done"], true);
    EXPECT_EQ(f["roads"], 24);  // 4 x 4 nodes: 12 roads each way
    EXPECT_EQ(f["cells"], 9);   // E - V + C = 24 - 16 + 1
    EXPECT_GT(f["lots"].get<int>(), 9);
    EXPECT_EQ(f["buildings"], f["lots"]);  // one building on every lot
    EXPECT_GT(f["buildingTriangles"].get<int>(),
              12 * f["buildings"].get<int>());  // more than boxes
}
