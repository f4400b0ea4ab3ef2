// The best-score record: what each score type stores, the record label, the end-screen lines
// and the clock text they share.
#include "scores/best_score.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>

#include "engine/component_api.h"
#include "engine/settings/settings_store.h"
#include "engine/widgets/widgets.h"
#include "game/controller/korvel_game.h"
#include "scores/score_text.h"
#include "tests/engine/settings/temp_folder.h"

using namespace korvel;

namespace {

// A scene with the record keeper and its three labels over a private settings folder holding
// `stored` under the record key of a scene without a game mode (nothing when empty).
class Record : public ::testing::Test {
  protected:
    void TearDown() override { SettingsStore::SetFolder({}); }

    BestScore& Load(ScoreType type, std::optional<int> stored, bool withRecordLabel = true) {
        SettingsStore::SetFolder(data.path());
        SettingsStore::DeleteAll();
        if (stored) SettingsStore::SetInt(BestScore::KeyFor(GameType::None), *stored);
        engine.reset();  // one engine at a time
        engine = std::make_unique<Engine>();
        Scene& s = engine->scene();
        s.Suspend();
        score = &s.CreateObject("Score").AddComponent<BestScore>();
        score->scoreType = type;
        best = &s.CreateObject("Best").AddComponent<TextLabel>();
        current = &s.CreateObject("Current").AddComponent<TextLabel>();
        end = &s.CreateObject("End").AddComponent<TextLabel>();
        if (withRecordLabel) score->bestScoreLabel = best;
        score->currentScoreLabel = current;
        score->endGameScoreLabel = end;
        s.ResumeCallbacks();
        engine->Frame(1.0f / 60);
        return *score;
    }
    static int Stored() { return SettingsStore::GetInt(BestScore::KeyFor(GameType::None), -1); }

    test_support::TempFolder data;
    std::unique_ptr<Engine> engine;
    BestScore* score = nullptr;
    TextLabel *best = nullptr, *current = nullptr, *end = nullptr;
};

struct SaveCase {
    ScoreType type;
    std::optional<int> before;
    int result;
    bool written;  // whether the save writes the store
    int after;     // stored afterwards, when written
};

class Saving : public Record, public ::testing::WithParamInterface<SaveCase> {};

// Between load and save the stored value is replaced behind the record keeper's back, so a
// save that should leave the store alone but writes (even the old record again) is seen.
TEST_P(Saving, StoresByTheScoreTypesRule) {
    constexpr int kUntouched = -777;
    const SaveCase& c = GetParam();
    BestScore& record = Load(c.type, c.before);
    SettingsStore::SetInt(BestScore::KeyFor(GameType::None), kUntouched);
    record.SaveRecords(c.result);
    EXPECT_EQ(Stored(), c.written ? c.after : kUntouched);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Saving,
    ::testing::Values(
        // Higher is better; an equal score is written again, a lower one leaves the store alone.
        SaveCase{ScoreType::BestScore, std::nullopt, 5, true, 5},
        SaveCase{ScoreType::BestScore, 5, 5, true, 5},
        SaveCase{ScoreType::BestScore, 5, 3, false, 0},
        SaveCase{ScoreType::BestScore, 5, 7, true, 7},
        // Lower is better; 0 is no record, so any time is stored over it.
        SaveCase{ScoreType::BestTime, std::nullopt, 90, true, 90},
        SaveCase{ScoreType::BestTime, 90, 100, false, 0},
        SaveCase{ScoreType::BestTime, 90, 80, true, 80},
        SaveCase{ScoreType::BestTime, 90, 90, true, 90},
        SaveCase{ScoreType::BestTime, 0, 500, true, 500},
        SaveCase{ScoreType::BestTime, std::nullopt, 0, true, 0},
        // Added up to the total read at load, a 0 too, and held at the ends of the 32-bit
        // range instead of wrapping.
        SaveCase{ScoreType::TotalScore, 10, 0, true, 10},
        SaveCase{ScoreType::TotalScore, 10, 5, true, 15},
        SaveCase{ScoreType::TotalScore, INT_MAX - 1, 5, true, INT_MAX},
        SaveCase{ScoreType::TotalScore, INT_MIN + 1, -5, true, INT_MIN}));

TEST_F(Record, LaterSavesCompareWithTheRecordReadAtLoadExceptTheRunningTotal) {
    BestScore& record = Load(ScoreType::BestScore, 5);
    record.SaveRecords(8);
    record.SaveRecords(6);  // still above the 5 read at load
    EXPECT_EQ(Stored(), 6);
    EXPECT_EQ(record.bestScore, 5);

    BestScore& total = Load(ScoreType::TotalScore, 10);
    total.SaveRecords(3);
    total.SaveRecords(4);
    EXPECT_EQ(Stored(), 17);
    EXPECT_EQ(total.bestScore, 17);
}

TEST_F(Record, ATimeOfZeroIsStoredButReadsAsNoRecord) {
    Load(ScoreType::BestTime, std::nullopt).SaveRecords(0);
    EXPECT_EQ(Stored(), 0);
    Load(ScoreType::BestTime, Stored());
    EXPECT_EQ(best->text, "--:--");
    score->SaveRecords(300);
    EXPECT_EQ(Stored(), 300);
}

struct LabelCase {
    ScoreType type;
    std::optional<int> stored;
    const char* text;
};

class RecordLabel : public Record, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(RecordLabel, ShowsTheStoredRecord) {
    const LabelCase& c = GetParam();
    Load(c.type, c.stored);
    EXPECT_EQ(best->text, c.text);
}

INSTANTIATE_TEST_SUITE_P(Formats, RecordLabel,
                         ::testing::Values(LabelCase{ScoreType::BestScore, std::nullopt, "0"},
                                           LabelCase{ScoreType::BestScore, 42, "42"},
                                           LabelCase{ScoreType::TotalScore, 123456, "123456"},
                                           LabelCase{ScoreType::BestTime, std::nullopt, "--:--"},
                                           LabelCase{ScoreType::BestTime, 7, "00:07"},
                                           LabelCase{ScoreType::BestTime, 754, "12:34"},
                                           LabelCase{ScoreType::BestTime, 3600,
                                                     "60:00"},  // minutes are not capped
                                           LabelCase{ScoreType::BestTime, 6005, "100:05"}));

TEST_F(Record, WithoutARecordLabelTheSceneStillStarts) {
    Load(ScoreType::BestTime, 754, false);
    EXPECT_TRUE(best->text.empty());
    EXPECT_EQ(score->bestScore, 754);
}

TEST_F(Record, EndScreenLinesByScoreType) {
    Load(ScoreType::BestScore, 0);
    score->UpdateCurrentScore(7, 0);
    EXPECT_EQ(current->text, "7");
    EXPECT_EQ(end->text, "SCORE: 7");
    score->UpdateCurrentScore(7, 9);  // a non-zero end-screen score wins
    EXPECT_EQ(end->text, "SCORE: 9");

    Load(ScoreType::BestTime, 0);
    current->text = "untouched";
    score->UpdateCurrentScore(754, 0);
    EXPECT_EQ(end->text, "Your time: 12:34");
    EXPECT_EQ(current->text, "untouched");
}

TEST(ScoreText, TwoDigitPatternAndClock) {
    EXPECT_EQ(TwoDigits(0), "00");
    EXPECT_EQ(TwoDigits(7), "07");
    EXPECT_EQ(TwoDigits(123), "123");
    EXPECT_EQ(TwoDigits(-5), "-05");
    EXPECT_EQ(TwoDigits(LLONG_MIN), "-9223372036854775808");
    EXPECT_EQ(ClockText(100, 5), "100:05");
    EXPECT_EQ(SecondsClockText(59), "00:59");
    EXPECT_EQ(SecondsClockText(INT_MAX), "35791394:07");
}

}  // namespace

namespace {

// Each mode keeps its own record: a checkpoint time is not shown as the fuel scene's longest
// drive, and the value under the old shared key stays as it was.
TEST(RecordKeys, EachModeKeepsItsOwnRecordAndTheSharedKeyIsLeftAlone) {
    test_support::TempFolder data;
    SettingsStore::SetFolder(data.path());
    SettingsStore::SetInt("BestScore", 7);
    auto play = [](GameType mode, ScoreType type, int result) {
        Engine engine;
        Scene& s = engine.scene();
        s.Suspend();
        BestScore& score = s.CreateObject("Score").AddComponent<BestScore>();
        score.scoreType = type;
        score.currentScoreLabel = &s.CreateObject("Current").AddComponent<TextLabel>();
        score.endGameScoreLabel = &s.CreateObject("End").AddComponent<TextLabel>();
        // The controller stands after the record keeper, as it may in a scene file.
        s.CreateObject("Game").AddComponent<KorvelGame>().gameType = mode;
        s.ResumeCallbacks();
        engine.Frame(1.0f / 60);
        const int readAtLoad = score.bestScore;
        score.SaveRecords(result);
        return readAtLoad;
    };
    EXPECT_EQ(play(GameType::Checkpoints, ScoreType::BestTime, 4), 0);
    EXPECT_EQ(play(GameType::LimitedFuel, ScoreType::BestScore, 120), 0);  // not the 4 s time
    EXPECT_EQ(play(GameType::Checkpoints, ScoreType::BestTime, 9), 4);
    EXPECT_EQ(SettingsStore::GetInt("BestScoreCheckpoints", -1), 4);
    EXPECT_EQ(SettingsStore::GetInt("BestScoreLimitedFuel", -1), 120);
    EXPECT_FALSE(SettingsStore::HasKey("BestScoreCollectedItem"));
    EXPECT_EQ(SettingsStore::GetInt("BestScore", -1), 7);
    SettingsStore::SetFolder({});
}

}  // namespace
