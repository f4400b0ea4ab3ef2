// The achievements of a driving scene, unlocked through the games-services client at the end
// of each game: one for finishing a game, one for reaching the scene's score threshold (a count
// at least `scoreThreshold`, or for a timed mode a finished time of at most that many seconds)
// and one for passing every checkpoint. The identifiers are the scene's; an empty one is not
// reported. The client unlocks nothing while the player is signed out.
#pragma once

#include <string>

#include "engine/component_api.h"

namespace korvel {

class GameAchievements : public Component {
  public:
    // The achievements of the current scene (the last one created wins).
    static inline Ref<GameAchievements> Instance;

    std::string firstGameID;
    std::string scoreID;
    int scoreThreshold = 0;
    std::string allCheckpointsID;

    void OnCreate() override;

    // One finished game: its score; lowerIsBetter for a time; whether every checkpoint was
    // passed (a timed score counts for the threshold only then).
    void ReportGameResult(int score, bool lowerIsBetter, bool allCheckpoints);

    static void Describe(Fields<GameAchievements>& f);
};

}  // namespace korvel
