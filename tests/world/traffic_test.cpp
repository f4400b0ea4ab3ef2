// The traffic switch: its class-wide slot and the random choice of bot templates.
#include "world/traffic.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/component_api.h"

using namespace korvel;

namespace {

class TrafficSwitch : public ::testing::Test {
  protected:
    // Adds a switch to the fixture's scene, with bare objects Bot0, Bot1 and so on as its
    // templates; zero leaves the list empty.
    Traffic& Make(int templates) {
        Traffic& t = engine.scene().CreateObject("Traffic").AddComponent<Traffic>();
        for (int i = 0; i < templates; ++i)
            t.botsPrefabs.push_back(&engine.scene().CreateObject("Bot" + std::to_string(i)));
        return t;
    }
    Engine engine;
};

TEST_F(TrafficSwitch, StartsOffAndTheLastOneCreatedHoldsTheSlot) {
    Traffic& first = Make(0);
    EXPECT_FALSE(first.isEnable);
    EXPECT_EQ(Traffic::Instance.get(), &first);
    // The first switch still exists here, so creating a second must take over an occupied slot.
    Traffic& second = Make(0);
    EXPECT_EQ(Traffic::Instance.get(), &second);
}

TEST_F(TrafficSwitch, OneTemplateIsAlwaysTheOne) {
    Traffic& t = Make(1);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(t.GetRandomBotPrefab().get(), t.botsPrefabs[0].get());
}

TEST_F(TrafficSwitch, EveryTemplateComesAsOftenAndRepeatsHappen) {
    // A fixed seed makes the draws, and so the counts below, the same on every run.
    Random::Seed(11);
    Traffic& t = Make(4);
    std::map<SceneObject*, int> counts;
    int repeats = 0;
    SceneObject* last = nullptr;
    for (int i = 0; i < 4000; ++i) {
        SceneObject* bot = t.GetRandomBotPrefab().get();
        ASSERT_NE(bot, nullptr);
        ++counts[bot];
        // The first draw can't count as a repeat, since last starts null and bot was just checked.
        if (bot == last) ++repeats;
        last = bot;
    }
    ASSERT_EQ(counts.size(), 4u);
    // An even choice gives about 4000 / 4 = 1000 draws each; the 150 of slack is over five
    // standard deviations (about 27).
    for (const auto& [bot, n] : counts) {
        EXPECT_GT(n, 850) << bot->name();
        EXPECT_LT(n, 1150) << bot->name();
    }
    // Rules out a choice that avoids the previous template, which could still pass the even
    // counts.
    EXPECT_GT(repeats, 0);
}

TEST_F(TrafficSwitch, NoTemplatesGivesNone) {
    EXPECT_FALSE(Make(0).GetRandomBotPrefab());
}

}  // namespace
