// The player's record for the scene's game mode, kept in the settings store under
// "BestScore": read on creation and shown on the selection screen; the game controller hands
// it each game's score at game over, and it writes the end screen's result lines.
#pragma once

#include "engine/component_api.h"
#include "engine/widgets/widgets.h"

namespace korvel {

// How results are compared.
enum class ScoreType {
    BestScore = 0,   // higher is better (items collected, metres driven)
    BestTime = 1,    // lower is better, whole seconds; 0 means no record yet
    TotalScore = 2,  // results are added up over all games
};
KORVEL_ENUM_NAMES(ScoreType, "BestScore", "BestTime", "TotalScore");

class BestScore : public Component {
public:
    // The settings-store key of the record (a 32-bit integer; absent reads as 0).
    static constexpr std::string_view kKey = "BestScore";
    // The record keeper of the current scene (the last one created wins).
    static inline Ref<BestScore> Instance;

    ScoreType scoreType = ScoreType::BestScore;
    int bestScore = 0;  // the record as read on creation; for TotalScore the running total
    Ref<TextLabel> bestScoreLabel;     // may be empty
    Ref<TextLabel> currentScoreLabel;  // not used for BestTime
    Ref<TextLabel> endGameScoreLabel;

    void OnCreate() override;
    void BeforeFirstFrame() override;

    // The end screen's lines for the game just ended; endGameScore 0 shows currentScore.
    void UpdateCurrentScore(int currentScore, int endGameScore);
    // Stores currentScore when it is a new record by scoreType (TotalScore: adds it,
    // saturating at the ends of the 32-bit range).
    void SaveRecords(int currentScore);

    static void Describe(Fields<BestScore>& f);

private:
    void UpdateBestScoreLabel();
};

}  // namespace korvel
