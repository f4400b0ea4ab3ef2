/*
 * Turns one finished game into up to three unlock requests, each skipped when its identifier is
 * empty.
 */
#include "scores/game_achievements.h"

#include "packages/games_services/games_services_client.h"

namespace korvel {

namespace {

void Unlock(const std::string& id) {
    if (!id.empty()) GamesServices::Client().UnlockAchievement(id, {});
}

}  // namespace

void GameAchievements::OnCreate() {
    PublishInstance(Instance, *this);
}

void GameAchievements::ReportGameResult(int score, bool lowerIsBetter, bool allCheckpoints) {
    Unlock(firstGameID);
    // For a time, a run that missed a checkpoint does not count however short it is: with a
    // threshold of 120, a 90 second run needs allCheckpoints as well, while a count of 120 or more
    // is enough alone.
    const bool reached =
        lowerIsBetter ? allCheckpoints && score <= scoreThreshold : score >= scoreThreshold;
    if (reached) Unlock(scoreID);
    if (allCheckpoints) Unlock(allCheckpointsID);
}

void GameAchievements::Describe(Fields<GameAchievements>& f) {
    f.Field("firstGameID", &GameAchievements::firstGameID)
        .Field("scoreID", &GameAchievements::scoreID);
    f.Field("scoreThreshold", &GameAchievements::scoreThreshold);
    f.Field("allCheckpointsID", &GameAchievements::allCheckpointsID);
}

}  // namespace korvel
