// The circuit scene played headless through the real executable: four cars follow the
// waypoint circuit on a height field while the player's car, without input, stands still.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/app/run_korvel.h"

using namespace korvel::testing;

namespace {

struct Point {
    double x, z;
};

// The circuit's waypoints as the scene file places them.
const std::vector<Point> kCircuit = {{-60, -40}, {-60, 40}, {0, 60}, {60, 40}, {60, -40}, {0, -60}};

double DistanceToCircuit(Point p) {
    double best = 1e9;
    for (std::size_t i = 0; i < kCircuit.size(); ++i) {
        const Point a = kCircuit[i], b = kCircuit[(i + 1) % kCircuit.size()];
        const double dx = b.x - a.x, dz = b.z - a.z;
        const double t =
            std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / (dx * dx + dz * dz), 0.0, 1.0);
        best = std::min(best, std::hypot(a.x + dx * t - p.x, a.z + dz * t - p.z));
    }
    return best;
}

const nlohmann::json* Dumped(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o.value("path", "") == path) return &o;
    return nullptr;
}

TEST(CircuitScene, FollowedCarsLapTheCircuitOnTheHeightField) {
    const TempFolder folder;
    const std::string data = folder.path().string();
    const std::vector<std::string> args = {"--headless", "--scene", "circuit", "--frames",
                                           "750",        "--dt",    "0.02"};
    KorvelRun run = RunKorvelExe(args, data);
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
    ASSERT_EQ(run.dump["scene"], "circuit");

    const double startZ[] = {-30, -10, 10, 30};
    for (int i = 0; i < 4; ++i) {
        const std::string path = "Traffic/Bot" + std::to_string(i);
        const nlohmann::json* bot = Dumped(run.dump, path);
        ASSERT_NE(bot, nullptr) << path;
        const auto& p = (*bot)["position"];
        const Point at{p[0].get<double>(), p[2].get<double>()};
        // 15 s along the route, on it, and still on the ground.
        auto follower = DumpedComponents(run.dump, path, "WaypointFollower");
        ASSERT_EQ(follower.size(), 1u);
        const double progress = follower[0]["fields"]["progressDistance"].get<double>();
        EXPECT_GT(progress, 80) << path;
        EXPECT_LT(progress, 250) << path;
        EXPECT_LT(DistanceToCircuit(at), 3) << path << " at " << at.x << ", " << at.z;
        EXPECT_GT(std::hypot(at.x + 60, at.z - startZ[i]), 20) << path;
        EXPECT_GT(p[1].get<double>(), 0) << path;
        EXPECT_LT(p[1].get<double>(), 3) << path;
    }

    // The player's car has no input: it settles where it stands.
    const nlohmann::json* player = Dumped(run.dump, "PlayerCar");
    ASSERT_NE(player, nullptr);
    EXPECT_NEAR((*player)["position"][0].get<double>(), 0, 0.5);
    EXPECT_NEAR((*player)["position"][2].get<double>(), 0, 0.5);
    EXPECT_EQ(DumpedComponents(run.dump, "PlayerCar", "VehicleAudio")
                  .at(0)["fields"]["gearTopSpeeds"]
                  .size(),
              5u);

    // The same run again lands every car at the same place.
    KorvelRun again = RunKorvelExe(args, data);
    ASSERT_EQ(again.exitStatus, 0) << again.errorOutput;
    for (int i = 0; i < 4; ++i) {
        const std::string path = "Traffic/Bot" + std::to_string(i);
        EXPECT_EQ((*Dumped(run.dump, path))["position"], (*Dumped(again.dump, path))["position"])
            << path;
    }
}

}  // namespace
