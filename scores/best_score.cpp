/*
 * Reads one mode's record from the settings store on creation, shows it before the first frame and
 * writes it back through SaveRecords. scoreType steers both the text and the comparison. RecordKey
 * is worked out again for each read or write, so it follows the mode the game controller has at
 * that moment. After loading, only TotalScore changes bestScore here.
 */
#include "scores/best_score.h"

#include <cstdint>
#include <limits>
#include <string>

#include "engine/settings/settings_store.h"
#include "game/controller/korvel_game.h"
#include "scores/score_text.h"

namespace korvel {

namespace {

// a + b limited to the int range: a running total never wraps to a negative record.
int SaturatingAdd(int a, int b) {
    // Widening before the addition keeps the sum exact: 2147483647 + 1 becomes 2147483648 here and
    // is then cut back to 2147483647.
    std::int64_t sum = std::int64_t{a} + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace

std::string BestScore::KeyFor(GameType mode) {
    const auto& names = EnumNames<GameType>::names;
    // A negative mode turns into a huge index, so the one range check below sends it, like a too
    // large one, to the first name.
    const auto i = static_cast<std::size_t>(mode);
    return "BestScore" + std::string(i < names.size() ? names[i] : names[0]);
}

std::string BestScore::RecordKey() const {
    // Scene loads create every object before the first OnCreate, so the controller is found
    // wherever it stands in the file.
    const KorvelGame* game = KorvelGame::Instance
                                 ? KorvelGame::Instance.get()
                                 : object().scene().FindComponentOfType<KorvelGame>();
    return KeyFor(game ? game->gameType : GameType::None);
}

void BestScore::OnCreate() {
    PublishInstance(Instance, *this);
    bestScore = SettingsStore::GetInt(RecordKey(), 0);
}

void BestScore::BeforeFirstFrame() {
    UpdateBestScoreLabel();
}

void BestScore::UpdateBestScoreLabel() {
    if (!bestScoreLabel) return;
    // For BestTime 0 means no record and shows dashes, while 75 shows 01:15; the other types print
    // 0 as a number.
    if (scoreType != ScoreType::BestTime)
        bestScoreLabel->text = std::to_string(bestScore);
    else
        bestScoreLabel->text = bestScore == 0 ? "--:--" : SecondsClockText(bestScore);
}

void BestScore::UpdateCurrentScore(int currentScore, int endGameScore) {
    if (scoreType == ScoreType::BestTime) {
        endGameScoreLabel->text = "Your time: " + SecondsClockText(currentScore);
        return;
    }
    currentScoreLabel->text = std::to_string(currentScore);
    endGameScoreLabel->text =
        "SCORE: " + std::to_string(endGameScore != 0 ? endGameScore : currentScore);
}

void BestScore::SaveRecords(int currentScore) {
    switch (scoreType) {
        case ScoreType::BestScore:
            if (currentScore >= bestScore) SettingsStore::SetInt(RecordKey(), currentScore);
            break;
        case ScoreType::BestTime:
            // The zero test lets the first time in, since 75 <= 0 would fail; with a record
            // present only an equal or shorter time is stored.
            if (bestScore == 0 || currentScore <= bestScore)
                SettingsStore::SetInt(RecordKey(), currentScore);
            break;
        case ScoreType::TotalScore:
            // The running total is kept in the member too, so a second save builds on the first:
            // 100, then 130, then 150.
            bestScore = SaturatingAdd(bestScore, currentScore);
            SettingsStore::SetInt(RecordKey(), bestScore);
            break;
    }
}

void BestScore::Describe(Fields<BestScore>& f) {
    f.Field("scoreType", &BestScore::scoreType).Field("bestScore", &BestScore::bestScore);
    f.Field("bestScoreLabel", &BestScore::bestScoreLabel);
    f.Field("currentScoreLabel", &BestScore::currentScoreLabel);
    f.Field("endGameScoreLabel", &BestScore::endGameScoreLabel);
}

}  // namespace korvel
