/*
 * Ties each component class to the string that scene files use for it, then lets the
 * games-services package add its own types. Changing one of these strings cuts off scenes that
 * still use the old name.
 */
#include "scores/register_scores_components.h"

#include "engine/scene/component_types.h"
#include "packages/games_services/local_games_services_setup.h"
#include "scores/game_achievements.h"
#include "scores/pgs.h"
#include "scores/post_best_score_on_click.h"
#include "scores/show_leaderboard_on_click.h"
#include "scores/sign_in_status_label.h"

namespace korvel {

void RegisterScoresComponents() {
    ComponentTypes::Register<PGS>("PGS");
    ComponentTypes::Register<ShowLeaderboardOnClick>("ShowLeaderboardOnClick");
    ComponentTypes::Register<PostBestScoreOnClick>("PostBestScoreOnClick");
    ComponentTypes::Register<GameAchievements>("GameAchievements");
    ComponentTypes::Register<SignInStatusLabel>("SignInStatusLabel");
    RegisterGamesServicesComponents();
}

}  // namespace korvel
