// The player's record for the scene's game mode, kept in the settings store under
// "BestScore" followed by the mode's name ("BestScoreCheckpoints"), so each mode keeps its own
// record (a value under the bare "BestScore" key is left untouched): read on creation and shown on
// the selection screen; the game controller hands it each game's score at game over, and it writes
// the end screen's result lines.
#pragma once

#include "engine/component_api.h"
#include "engine/widgets/widgets.h"
#include "game/controller/game_types.h"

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
    // The settings-store key of a mode's record (a 32-bit integer; absent reads as 0).
    static std::string KeyFor(GameType mode);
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

    // The key this scene's record lives under: the mode of the scene's game controller.
    std::string RecordKey() const;

  private:
    void UpdateBestScoreLabel();
};

}  // namespace korvel
