// The rules of the single modes: fuel with spare tanks and jerrycans, distance, checkpoints
// with the arrow, the pick-up count, and the checkpoint gates that pass checkpoints.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "game/controller/checkpoint_gate.h"
#include "tests/game/controller/game_scene.h"

using namespace korvel;
using namespace korvel::test_support;

namespace {

// With a held speed of 4 m/s one frame covers exactly one metre, which keeps the fuel sums easy to
// follow.
constexpr float kDt = 0.25f;

// A tank that lasts 10 m, a gauge with a margin of 0.1 at each end, one spare tank, and a car
// that covers one metre per frame at 4 m/s.
class Fuel : public GameScene {
  protected:
    // The base scene is built first, then the fuel settings replace its defaults, and only then do
    // the first frame and Open run, as they read these values.
    void SetUp() override {
        GameScene::SetUp();
        game->factorFuelDecrease = 10;
        game->helpFactorFuelSlider = 0.1f;
        game->fuelValue = 1;
        game->countFuel = 1;
        // Setting countFuel directly does not touch the icons, so the first one is lit by hand to
        // match the one spare tank.
        fuelIcons[0]->sprite = fuelOn.get();
        game->gameType = GameType::LimitedFuel;
        engine.Frame(kDt);
        game->Open(0);
    }
    // The speed stays held after the call. A test that wants the car to stand still must call
    // Drive(0).
    void Drive(float speed, int frames = 1) {
        Driver(*cars[0]).Hold(speed);
        Frames(frames, kDt);
    }
};

// Fuel falls by the distance divided by factorFuelDecrease, 1 m / 10 = 0.1 a frame, and the sign
// of the speed does not matter.
TEST_F(Fuel, DrivingEitherWayUsesFuelAndStandingStillDoesNot) {
    Drive(0, 3);
    EXPECT_NEAR(game->fuelValue, 1, 1e-5f);
    EXPECT_NEAR(fuelGauge->value, 0.9f, 1e-5f);  // a full tank shows 1 - h
    Drive(4);
    EXPECT_NEAR(game->fuelValue, 0.9f, 1e-5f);
    Drive(-4);  // reversing counts the same
    EXPECT_NEAR(game->fuelValue, 0.8f, 1e-5f);
    EXPECT_FLOAT_EQ(game->lastFrameDistance(), 1);
    EXPECT_FLOAT_EQ(game->currentDistance, 2);
    // The gauge maps the tank onto the part between its margins: h + fuel × (1 - 2h), so 0.1 + 0.8
    // × 0.8 = 0.74.
    EXPECT_NEAR(fuelGauge->value, 0.1f + 0.8f * 0.8f, 1e-5f);
    Drive(4, 2);
    Drive(0);
    EXPECT_EQ(hud->distanceLabel->text, "4");
}

TEST_F(Fuel, AJerrycanAboveFullIsCutToFullWithoutUsingFuelOrMovingTheGauge) {
    Drive(4, 2);  // 0.8
    const float gauge = fuelGauge->value;
    game->jerrycanValue = 0.5f;
    game->jerrycanValueRandom = 0;
    game->IncraseFuelValue();
    // The jerrycan itself may lift the tank above 1. The cut comes in the next driven frame, which
    // then skips both consumption and the gauge.
    EXPECT_NEAR(game->fuelValue, 1.3f, 1e-5f);
    Drive(4);
    // An exact comparison, because the value is set to 1 and not reached by a sum.
    EXPECT_EQ(game->fuelValue, 1);  // exactly full; this metre cost nothing
    EXPECT_EQ(fuelGauge->value, gauge);
    EXPECT_FLOAT_EQ(game->currentDistance, 3);
    Drive(4);  // consumption resumes
    EXPECT_NEAR(game->fuelValue, 0.9f, 1e-5f);
}

TEST_F(Fuel, ARunDryTankStillWritesTheGaugeThenASpareRefillsItThenTheGameEnds) {
    // One metre takes 0.1, leaving -0.05. The refill waits for the next frame, so the gauge is
    // written once from a negative tank: 0.1 - 0.04 = 0.06.
    game->fuelValue = 0.05f;
    Drive(4);
    EXPECT_LT(game->fuelValue, 0);
    EXPECT_NEAR(fuelGauge->value, 0.1f - 0.05f * 0.8f, 1e-5f);  // slightly below h
    const float gauge = fuelGauge->value;

    Drive(4);  // the spare tank: full again, its icon off, no fuel used this frame
    EXPECT_EQ(game->fuelValue, 1);
    EXPECT_EQ(game->countFuel, 0);
    EXPECT_EQ(fuelIcons[0]->sprite.get(), fuelOff.get());
    EXPECT_EQ(fuelGauge->value, gauge);
    EXPECT_TRUE(game->isStart);

    // At 6 m/s a frame covers 1.5 m, so seven frames use 1.05 of the tank and leave about -0.05.
    // The game is still on, since an empty tank is noticed one frame later.
    Drive(6, 7);  // 10.5 m: dry again
    EXPECT_LT(game->fuelValue, 0);
    EXPECT_TRUE(game->isStart);
    Drive(6);  // no spare left
    EXPECT_FALSE(game->isStart);
    EXPECT_EQ(Time::timeScale(), 0);
    // The distance of the frame that ends the game counts as well; without its 1.5 m the record
    // would be 12.
    EXPECT_EQ(SettingsStore::GetInt(BestScore::KeyFor(game->gameType), -1),
              14);  // 1 + 1 + 10.5 + 1.5 metres
}

// Starts from the one spare tank of SetUp, so two calls reach the limit, which is also the number
// of icons.
TEST_F(Fuel, SpareTanksStopAtThree) {
    game->IncraseFuelCount();
    game->IncraseFuelCount();
    EXPECT_EQ(game->countFuel, 3);
    EXPECT_EQ(fuelIcons[1]->sprite.get(), fuelOn.get());
    EXPECT_EQ(fuelIcons[2]->sprite.get(), fuelOn.get());
    game->IncraseFuelCount();  // no fourth icon is touched
    EXPECT_EQ(game->countFuel, 3);
}

TEST_F(Fuel, MoreSpareTanksThanIconsIsAnErrorButTheTankIsStillRefilled) {
    game->countFuel = 5;
    game->fuelValue = -0.1f;
    // The tank and the count change before the icon is looked up, so the error leaves the game
    // playable: full tank, four spares.
    EXPECT_THROW(game->DecraseFuelCount(), EngineError);
    EXPECT_EQ(game->fuelValue, 1);
    EXPECT_EQ(game->countFuel, 4);
    EXPECT_TRUE(game->isStart);
}

TEST_F(Fuel, AJerrycanAddsItsValueSpreadEvenlyOverBothEnds) {
    // A fixed seed makes the 2000 draws the same in each run, so the limits below either hold or
    // fail for good.
    Random::Seed(7);
    game->jerrycanValue = 0.3f;
    game->jerrycanValueRandom = 0.1f;
    float lo = 1, hi = 0;
    for (int i = 0; i < 2000; ++i) {
        // Emptied in each round, so the tank afterwards holds just one jerrycan's worth, between
        // 0.3 - 0.1 and 0.3 + 0.1.
        game->fuelValue = 0;
        game->IncraseFuelValue();
        lo = std::min(lo, game->fuelValue);
        hi = std::max(hi, game->fuelValue);
    }
    EXPECT_GE(lo, 0.2f - 1e-6f);
    EXPECT_LE(hi, 0.4f + 1e-6f);
    // The range checks above would also pass for a constant 0.3; these two require draws close to
    // both ends.
    EXPECT_LT(lo, 0.21f);
    EXPECT_GT(hi, 0.39f);
}

class Checkpoints : public GameScene {
  protected:
    void StartCheckpoints() {
        game->gameType = GameType::Checkpoints;
        // Needed in this mode, whose clock starts at 0: counting down, the game would end in its
        // first playing frame.
        game->isIncraseTimer = true;
        engine.Frame(kDt);
        game->Open(0);
    }
    int Balance() const { return Rewards::Instance().currency(); }
};

TEST_F(Checkpoints, OnlyTheNextOneCountsAndOnlyOneIsActive) {
    StartCheckpoints();
    auto active = [&] {
        std::vector<bool> a;
        for (SceneObject* cp : checkpoints) a.push_back(cp->activeSelf());
        return a;
    };
    EXPECT_EQ(active(), (std::vector<bool>{true, false, false}));
    // Only the object that is next in line is accepted. Anything else, be it a later one, one
    // already passed or null, leaves index, count and visibility alone.
    game->NextCheckpoint(checkpoints[1]);  // out of order
    EXPECT_EQ(game->nextCheckpointIndex, 0);
    game->NextCheckpoint(checkpoints[0]);
    EXPECT_EQ(active(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(game->nextCheckpoint.get(), checkpoints[1]);
    game->NextCheckpoint(checkpoints[0]);  // again
    game->NextCheckpoint(nullptr);
    EXPECT_EQ(game->checkpointsPassed(), 1);
    game->NextCheckpoint(checkpoints[1]);
    EXPECT_EQ(game->checkpointsPassed(), 2);
    Frames(6, 0.5f);
    // The last checkpoint ends the game before it is counted, so the reward is 2 × 100 = 200. Six
    // frames of 0.5 s make the stored time of 3 s.
    game->NextCheckpoint(checkpoints[2]);  // the last one ends the game, uncounted
    EXPECT_FALSE(game->isStart);
    EXPECT_TRUE(checkpoints[2]->activeSelf());
    EXPECT_EQ(game->checkpointsPassed(), 2);
    EXPECT_EQ(Balance(), 200);
    EXPECT_EQ(SettingsStore::GetInt(BestScore::KeyFor(game->gameType), -1), 3);
    game->NextCheckpoint(checkpoints[2]);  // after the end: nothing is paid again
    EXPECT_EQ(Balance(), 200);
}

// With one checkpoint the first is also the last, so nothing is counted and nothing is paid.
TEST_F(Checkpoints, ASingleCheckpointEndsTheGameWithNoReward) {
    game->checkpoints = {checkpoints[0]};
    StartCheckpoints();
    game->NextCheckpoint(checkpoints[0]);
    EXPECT_FALSE(game->isStart);
    EXPECT_EQ(game->checkpointsPassed(), 0);
    EXPECT_EQ(Balance(), 0);
}

TEST_F(Checkpoints, TheLabelShowsWholeMetresToTheNextOne) {
    StartCheckpoints();
    cars[0]->placement().SetPosition({0, 0, 2.4f});
    engine.Frame(kDt);
    // 50 - 2.4 = 47.6. The label rounds to the nearest metre, 48, and does not cut as the clock
    // does; 0.3 m shows as 0.
    EXPECT_FLOAT_EQ(game->distanceToNextChepoint, 47.6f);
    EXPECT_EQ(checkpointDistance->text, "48 m");
    cars[0]->placement().SetPosition({0, 0, 49.7f});
    engine.Frame(kDt);
    EXPECT_EQ(checkpointDistance->text, "0 m");
}

TEST_F(Checkpoints, WithACountingDownClockTheGameEndsInItsFirstPlayingFrame) {
    // Set up by hand, because StartCheckpoints would switch the clock to counting up. The clock
    // starts at 0, so the game is over at the first check.
    game->gameType = GameType::Checkpoints;
    game->isIncraseTimer = false;
    engine.Frame(kDt);
    game->Open(0);
    engine.Frame(kDt);
    EXPECT_FALSE(game->isStart);
    EXPECT_EQ(timerDown->text, "00:00");
}

TEST_F(Checkpoints, DuringTheCountdownTheArrowTurnsButTheDistanceWaits) {
    arrow->placement().SetPosition({50, 5, 50});  // above and to the side: only the yaw may turn
    game->isCountdown = true;
    game->timerCountdown = 3;
    StartCheckpoints();
    engine.Frame(kDt);
    EXPECT_TRUE(checkpointDistance->text.empty());
    const Vector3 e = arrow->placement().localEulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-3f);
    // From (50, 5, 50) the first checkpoint at (0, 0, 50) lies straight along -x, a yaw of 270
    // degrees. The 5 m of height would tilt the arrow if it were not left out.
    EXPECT_NEAR(e.y, 270, 1e-3f);  // facing -x
    EXPECT_NEAR(e.z, 0, 1e-3f);
}

TEST_F(Checkpoints, AGatePassesItsCheckpointWhenTheCarComesWithinItsRadius) {
    auto& gate = checkpoints[0]->AddComponent<CheckpointGate>();
    gate.radius = 4;
    StartCheckpoints();
    // The gate sits at z = 50 with a radius of 4: from 45 the car is 5 m away and nothing happens,
    // from 46.5 it is 3.5 m away and the checkpoint passes.
    cars[0]->placement().SetPosition({0, 0, 45});
    engine.Frame(kDt);
    EXPECT_EQ(game->nextCheckpointIndex, 0);
    cars[0]->placement().SetPosition({0, 0, 46.5f});
    engine.Frame(kDt);
    EXPECT_EQ(game->nextCheckpointIndex, 1);
    EXPECT_FALSE(checkpoints[0]->activeSelf());
}

// Needs only a controller with no fields set, so it also shows that counting works without a
// label. The first call reaches the maximum, and the second must leave it there, as adding one
// more would overflow a signed int.
TEST(PickUpCount, StopsAtTheTopOfTheRange) {
    Engine engine;
    auto& game = engine.scene().CreateObject("Game").AddComponent<KorvelGame>();
    game.countPickUpItems = std::numeric_limits<int>::max() - 1;
    game.IncraseCountPickUpItems();
    game.IncraseCountPickUpItems();
    EXPECT_EQ(game.countPickUpItems, std::numeric_limits<int>::max());
}

}  // namespace
