/*
 * Tests how a spawn point shows and hides its item, and how a generator picks at most one point
 * out of several to hold an item. The first fixture drives a single point through engine frames
 * and watches its respawn timer; the second gives a generator four manual points and calls it
 * directly or through a frame. Time scale and the random sequence are shared by the whole process,
 * so the fixtures set the scale themselves and tests that depend on a certain draw seed first.
 */
#include "game/items/pick_up_items_spawn.h"

#include <gtest/gtest.h>

#include "engine/component_api.h"
#include "game/items/passengers_generator.h"

using namespace korvel;

namespace {

// A quarter second is exact in binary, so the timer reaches 0 without rounding left-overs.
constexpr float kDt = 0.25f;

// One point with its item as a child object and a respawn time of 1 s, which is four frames of
// kDt.
class SpawnPoint : public ::testing::Test {
  protected:
    void SetUp() override {
        ComponentTypes::Register<PickUpItemsSpawn>("PickUpItemsSpawn");
        Time::SetTimeScale(1);
        point = &engine.scene().CreateObject("Point").AddComponent<PickUpItemsSpawn>();
        item = &engine.scene().CreateObject("Item", &point->object());
        point->itemModel = item;
        point->timeToRespawn = 1;
    }
    // Frames until the item shows again, at most `limit`.
    int FramesUntilShown(int limit = 100) {
        // Counts from 1, so the result is the number of frames run, including the one that showed
        // the item; -1 means the limit ran out first.
        for (int i = 1; i <= limit; ++i) {
            engine.Frame(kDt);
            if (point->isSpawn) return i;
        }
        return -1;
    }

    Engine engine;
    PickUpItemsSpawn* point = nullptr;
    SceneObject* item = nullptr;
};

TEST_F(SpawnPoint, AHiddenPointWithItsTimerAtZeroShowsTheItemInItsFirstFrame) {
    EXPECT_FALSE(point->isSpawn);
    engine.Frame(kDt);
    EXPECT_TRUE(point->isSpawn);
    EXPECT_TRUE(item->activeSelf());
}

TEST_F(SpawnPoint, APickedItemComesBackAfterTimeToRespawnSecondsOfGameTime) {
    point->SpawnItem();
    point->UnSpawnItem();
    EXPECT_FALSE(item->activeSelf());
    EXPECT_FLOAT_EQ(point->respawnSecondsLeft(), 1);
    // Four frames run the second down to 0; the fifth, with nothing left, shows the item.
    EXPECT_EQ(FramesUntilShown(), 5);
    EXPECT_TRUE(item->activeSelf());

    // Same at 60 frames per second: one second plus at most a frame or two of rounding.
    point->timeToRespawn = 30;
    // Hiding restarts the timer with the new 30 s and clears isSpawn, without which the loop below
    // would not run at all.
    point->UnSpawnItem();
    int frames = 0;
    // The cap of 5000 frames ends the loop even if the item never returns, so a failure shows up
    // in the bounds below instead of hanging.
    while (!point->isSpawn && frames < 5000) {
        engine.Frame(1.0f / 60);
        ++frames;
    }
    // 30 s at 60 frames per second is 1800 frames; the upper bound leaves room for the frame that
    // shows the item and one more for rounding.
    EXPECT_GE(frames, 1800);
    EXPECT_LE(frames, 1802);
}

TEST_F(SpawnPoint, TheTimerStandsStillWhileTimeIsFrozen) {
    point->UnSpawnItem();
    Time::SetTimeScale(0);
    // 50 frames of 0.25 s would be 12.5 s of game time, far beyond the 1 s timer, if time were
    // running.
    for (int i = 0; i < 50; ++i) engine.Frame(kDt);
    EXPECT_FALSE(point->isSpawn);
    EXPECT_FLOAT_EQ(point->respawnSecondsLeft(), 1);
    Time::SetTimeScale(1);
    EXPECT_EQ(FramesUntilShown(), 5);
}

TEST_F(SpawnPoint, AManualPointStaysAwayUntilAskedToSpawn) {
    point->manualSpawner = true;
    point->UnSpawnItem();
    // 40 frames are 10 s, ten times the respawn time, so the timer alone does not bring a manual
    // point back.
    EXPECT_EQ(FramesUntilShown(40), -1);
    EXPECT_FALSE(item->activeSelf());
    point->SpawnItem();
    EXPECT_TRUE(point->isSpawn);
    EXPECT_TRUE(item->activeSelf());
}

TEST_F(SpawnPoint, WithoutAnItemObjectTheFrameReportsAnError) {
    // The timer is at zero, so this first frame already tries to show the item and meets the null
    // pointer.
    point->itemModel = nullptr;
    LogCapture log;
    engine.Frame(kDt);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Point: PickUpItemsSpawn.EveryFrame: "));
}

// ---- the generator ----

// The first seed whose first draw of 0..99 is `wanted`, so a test can stage that draw.
std::uint64_t SeedDrawing(int wanted) {
    // There is no upper limit: `wanted` must lie in 0..99 or the loop does not find a match. The
    // search uses up the first draw, so callers must seed again with the result.
    for (std::uint64_t seed = 1;; ++seed) {
        Random::Seed(seed);
        if (Random::Range(0, 100) == wanted) return seed;
    }
}

class Generator : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::SetTimeScale(1);
        generator = &engine.scene().CreateObject("Generator").AddComponent<PassengersGenerator>();
        for (int i = 0; i < 4; ++i) {
            auto& p = engine.scene()
                          .CreateObject("Point" + std::to_string(i))
                          .AddComponent<PickUpItemsSpawn>();
            // Manual points do not come back by timer, so what is shown after a frame is the
            // generator's doing alone.
            p.manualSpawner = true;
            p.itemModel = &engine.scene().CreateObject("Item", &p.object());
            p.SpawnItem();  // shown until the generator hides them
            // Same order as the generator's own list, so an index drawn by the generator names the
            // same point here.
            points.push_back(&p);
            generator->spawnPoints.push_back(&p);
        }
    }
    int Shown() const {
        int n = 0;
        for (auto* p : points) n += p->isSpawn ? 1 : 0;
        return n;
    }

    Engine engine;
    PassengersGenerator* generator = nullptr;
    std::vector<PickUpItemsSpawn*> points;
};

TEST_F(Generator, PlacesAnItemWhenTheChanceIsAtOrAboveTheDraw) {
    struct Case {
        float chance;
        int draw;
        bool placed;
    };
    // The item is placed when chance >= draw. Hence chance 0 still places on draw 0, and it takes
    // a negative chance to rule an item out. Fractions count: 98.5 stays below 99, while 99.5 is
    // above it.
    const Case cases[] = {
        {50, 50, true}, {50, 51, false}, {100, 99, true},   {0, 0, true},
        {0, 1, false},  {-1, 0, false},  {99.5f, 99, true}, {98.5f, 99, false},
    };
    for (const Case& c : cases) {
        generator->itemChance = c.chance;
        Random::Seed(SeedDrawing(c.draw));
        generator->GenerateItems();
        // The points carry over from case to case, so a 0 after a placed case also proves that the
        // earlier item was hidden although no new one was placed.
        EXPECT_EQ(Shown(), c.placed ? 1 : 0) << "chance " << c.chance << " draw " << c.draw;
    }
}

TEST_F(Generator, ThePointIsTheSecondDrawAndEveryOtherPointIsHidden) {
    generator->itemChance = 100;
    const std::uint64_t seed = 777;
    // Replays the generator's two draws in the same order, first the chance and then the index
    // 0..3, and seeds again so that GenerateItems sees the same sequence. Chance 100 is above
    // every possible draw, so an item is certain.
    Random::Seed(seed);
    Random::Range(0, 100);
    const int k = Random::Range(0, 4);
    Random::Seed(seed);
    generator->GenerateItems();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(points[i]->isSpawn, i == k) << "point " << i;
        EXPECT_EQ(points[i]->itemModel->activeSelf(), i == k) << "point " << i;
    }
}

TEST_F(Generator, RunsBeforeTheFirstFrameAndFiftyPercentMeansFiftyOneInAHundred) {
    generator->itemChance = 100;
    engine.Frame(kDt);
    EXPECT_EQ(Shown(), 1);

    // Draws 0 to 50 place an item, which is 51 of the 100 values. The fixed seed makes the count
    // the same on each run.
    generator->itemChance = 50;
    int placed = 0;
    Random::Seed(4242);
    for (int i = 0; i < 20000; ++i) {
        generator->GenerateItems();
        placed += Shown();
    }
    EXPECT_NEAR(placed / 20000.0, 0.51, 0.01);
}

TEST_F(Generator, PlacingAnItemWithoutSpawnPointsIsAnErrorNotACrash) {
    generator->spawnPoints.clear();
    // With chance 100 the draw always succeeds, so the call goes on to choose a point from the
    // empty list.
    generator->itemChance = 100;
    EXPECT_THROW(generator->GenerateItems(), EngineError);
    generator->itemChance = -1;  // nothing to place: nothing to fail
    EXPECT_NO_THROW(generator->GenerateItems());
}

}  // namespace
