// The living world played headless through the real executable: the player's car, throttle
// held, drives through a fog bank and the scene's fog changes; traffic drives its loop; the
// crate stack it knocks disappears five seconds after the first hit. And the circuit scene's
// car, driven off the edge of its height field, is caught instead of falling for ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/run_korvel.h"

using namespace korvel::testing;
using nlohmann::json;

namespace {

constexpr double kDt = 0.02;

class WorldScene : public ::testing::Test {
  protected:
    // The run's dump after `frames` frames with the throttle held from frame 10.
    json Play(const std::string& scene, int frames) {
        const std::string input = folder.path().string() + "/drive.json";
        std::ofstream(input) << R"({"events": [{"frame": 10, "key": "w", "down": true}]})";
        KorvelRun run = RunKorvelExe({"--headless", "--scene", scene, "--frames",
                                      std::to_string(frames), "--dt", "0.02", "--input", input},
                                     folder.path().string());
        EXPECT_EQ(run.exitStatus, 0) << run.errorOutput;
        return run.dump;
    }
    // The crates are loose once the car has come within their proximity spheres.
    static bool CratesLoose(const json& dump) {
        return !DumpedObjectAt(dump, "CrateStack") ||
               !DumpedFieldsOf(dump, "CrateStack/Crate0", "RigidBody").value("isKinematic", true);
    }

    const TempFolder folder;
};

// Distance on the ground from (x, z) to the loop the traffic drives.
double DistanceToLoop(double x, double z) {
    const double corners[4][2] = {{-2, 318}, {-2, 42}, {-58, 42}, {-58, 318}};
    double best = 1e9;
    for (int i = 0; i < 4; ++i) {
        const double* a = corners[i];
        const double* b = corners[(i + 1) % 4];
        const double dx = b[0] - a[0], dz = b[1] - a[1];
        const double t =
            std::clamp(((x - a[0]) * dx + (z - a[1]) * dz) / (dx * dx + dz * dz), 0.0, 1.0);
        best = std::min(best, std::hypot(a[0] + dx * t - x, a[1] + dz * t - z));
    }
    return best;
}

TEST_F(WorldScene, FogChangesTrafficDrivesAndAKnockedPropGoesFiveSecondsAfterTheHit) {
    const json start = Play("world", 1);
    EXPECT_NEAR(start["fog"]["density"].get<double>(), 0.004, 1e-6);

    // The first frame at which the crates are loose (the hit follows within a few frames).
    int lo = 1, hi = 1500;
    ASSERT_TRUE(CratesLoose(Play("world", hi)));
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        (CratesLoose(Play("world", mid)) ? hi : lo) = mid;
    }
    const int loose = hi;
    EXPECT_GT(loose * kDt, 3);  // the car had a hundred metres to cover

    const json before = Play("world", loose + static_cast<int>(4.8 / kDt));
    ASSERT_NE(DumpedObjectAt(before, "CrateStack"), nullptr);
    const json after = Play("world", loose + static_cast<int>(5.3 / kDt));
    EXPECT_EQ(DumpedObjectAt(after, "CrateStack"), nullptr);
    EXPECT_EQ(DumpedObjectAt(after, "CrateStack/Crate1"), nullptr);

    // By then the car is through the fog bank (130 m) and short of the clear air (300 m).
    const json* car = DumpedObjectAt(after, "PlayerCar");
    ASSERT_NE(car, nullptr);
    const double z = (*car)["position"][2].get<double>();
    EXPECT_GT(z, 150);
    EXPECT_LT(z, 290);
    EXPECT_GT(after["fog"]["density"].get<double>(), 0.02);
    EXPECT_GT(after["fog"]["color"][0].get<double>(), 0.72);  // towards the bank's grey
    EXPECT_TRUE(DumpedFieldsOf(after, "FogBank", "FogTrigger").value("isColorChange", false) ||
                after["fog"]["density"].get<double>() > 0.95 * 0.035);

    // The loop's bots drive it, in their lane, upright, none put back.
    const json route = DumpedFieldsOf(after, "Loop", "WaypointRoute");
    ASSERT_EQ(route["itemList"].size(), 5u);
    int moved = 0;
    for (const std::string name : {"BotCar", "BotVan"}) {
        for (const auto& o : after["objects"]) {
            if (o.value("path", "") != name) continue;
            const auto& p = o["position"];
            EXPECT_LT(DistanceToLoop(p[0].get<double>(), p[2].get<double>()), 3)
                << name << " at " << p[0] << ", " << p[2];
            EXPECT_LT(p[1].get<double>(), 2);
            for (const auto& c : o["components"]) {
                if (c["type"] == "TrafficBot") {
                    EXPECT_EQ(c["fields"]["resets"], 0);
                }
                if (c["type"] == "WaypointFollower" &&
                    c["fields"]["progressDistance"].get<double>() > 20)
                    ++moved;
            }
        }
    }
    EXPECT_GE(moved, 3);
}

// Holding the throttle drives the circuit's car off its height field: the floor catches it.
TEST_F(WorldScene, ACarDrivenOffTheCircuitsGroundIsCaught) {
    const json dump = Play("circuit", 4000);
    const json* car = DumpedObjectAt(dump, "PlayerCar");
    ASSERT_NE(car, nullptr);
    const json floor = DumpedFieldsOf(dump, "Floor", "RespawnFloor");
    EXPECT_GE(floor.value("catches", 0), 1);
    // Over the ground or just falling off its edge (the field spans ±100 m), never far below.
    EXPECT_GT((*car)["position"][1].get<double>(), floor.value("floorHeight", 0.0) - 2);
    EXPECT_LT(std::fabs((*car)["position"][0].get<double>()), 150);
    EXPECT_LT(std::fabs((*car)["position"][2].get<double>()), 150);
}

}  // namespace
