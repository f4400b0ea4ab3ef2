// The rewards package's currency balance: kept in the settings store under its own key, so it
// survives a restart, and held at the ends of the 32-bit range.
#include "packages/rewards/rewards.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/settings/settings_store.h"
#include "tests/engine/settings/temp_folder.h"

using namespace korvel;

namespace {

class Balance : public ::testing::Test {
  protected:
    void SetUp() override { SettingsStore::SetFolder(data.path()); }
    void TearDown() override { SettingsStore::SetFolder({}); }
    test_support::TempFolder data;
};

TEST_F(Balance, AddsUpUnderItsOwnKeyAndSurvivesARestart) {
    Rewards& rewards = Rewards::Instance();
    EXPECT_EQ(rewards.currency(), 0);
    rewards.AddCurrency(1500);
    rewards.AddCurrency(12);
    rewards.AddCurrency(-2);  // spending
    EXPECT_EQ(rewards.currency(), 1510);
    EXPECT_EQ(SettingsStore::GetInt(Rewards::kCurrencyKey, -1), 1510);
    EXPECT_FALSE(SettingsStore::HasKey("BestScore"));

    SettingsStore::SetFolder(data.path());  // read back from the file, as after a restart
    EXPECT_EQ(Rewards::Instance().currency(), 1510);
}

TEST_F(Balance, HeldAtTheEndsOfTheRange) {
    Rewards& rewards = Rewards::Instance();
    rewards.AddCurrency(INT_MAX);
    rewards.AddCurrency(500);
    EXPECT_EQ(rewards.currency(), INT_MAX);
    rewards.AddCurrency(INT_MIN);
    rewards.AddCurrency(INT_MIN);
    EXPECT_EQ(rewards.currency(), INT_MIN);
}

}  // namespace
