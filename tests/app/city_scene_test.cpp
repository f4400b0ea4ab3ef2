// The city scene played headless: the shipped city raised from its design file through the
// road graph, over frames, to the same digest on every run.
#include <gtest/gtest.h>

#include "tests/app/run_korvel.h"

using namespace korvel::testing;

TEST(CityScene, TheShippedCityIsRaisedFromItsDesignFile) {
    const TempFolder folder;
    const std::string data = folder.path().string();
    ASSERT_FALSE(data.empty());
    std::string digest;
    for (int run = 0; run < 2; ++run) {
        KorvelRun r = RunKorvelExe({"--headless", "--scene", "city", "--frames", "300"}, data);
        ASSERT_EQ(r.exitStatus, 0) << r.errorOutput;
        auto city = DumpedComponents(r.dump, "City", "CityFromDesign");
        ASSERT_EQ(city.size(), 1u);
        const auto& f = city[0]["fields"];
        EXPECT_EQ(f["done"], true) << f["error"];
        EXPECT_EQ(f["roads"], 144);  // 9 x 9 corners: 72 roads each way
        EXPECT_EQ(f["cells"], 64);
        EXPECT_EQ(f["buildings"], f["lots"]);
        EXPECT_GT(f["buildings"].get<int>(), 64 * 5);
        EXPECT_GT(f["framesTaken"].get<int>(), 3) << "spread over frames";
        EXPECT_GE(f["circuits"].get<int>(), 64);
        if (run == 0) digest = f["digest"];
        EXPECT_EQ(f["digest"], digest);
    }
}
