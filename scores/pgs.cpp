/*
 * Drives the games-services client for one scene object: Authenticate configures and activates the
 * client, then asks the active social platform to sign the player in, while the two screens and
 * the score post check the sign-in state before using that platform. Completions come back through
 * callbacks that hold a Ref to the object, so they test it before touching its members.
 */
#include "scores/pgs.h"

#include "packages/games_services/games_services_client.h"

namespace korvel {

void PGS::OnCreate() {
    if (dntDestroyOnLoad) {
        if (!ClaimSurvivingInstance(Instance, *this, true)) return;
    } else {
        PublishInstance(Instance, *this);
    }
}

bool PGS::Authenticated() const {
    const SocialPlatform* platform = Social::Active();
    // No active platform counts as signed out.
    return platform && platform->localUserAuthenticated();
}

void PGS::Authenticate() {
    if (Authenticated() || mAuthenticating) {
        Log::Warning("Ignoring repeated call to Authenticate().");
        return;
    }
    GamesServicesClient& client = GamesServices::Client();
    client.SetDebugLogs(playGamesDebugLogsEnabled);
    client.Initialize(ClientConfiguration{});
    client.Activate();
    client.SetDefaultLeaderboardForUI(leaderboardID);
    // Set before the request and cleared by its completion on success and failure alike, so a
    // failed sign-in can be tried again.
    mAuthenticating = true;
    // The completion comes on a later frame; this object may be gone by then.
    Social::Active()->AuthenticateLocalUser([self = Ref<PGS>(this)](bool success) {
        if (PGS* p = self.get()) p->mAuthenticating = false;
        if (!success) {
            Log::Warning("Failed to sign in with Google Play Games.");
            return;
        }
        Log::Info("Login successful!");
        // The event is static, so its subscribers hear of the sign-in even when the object is
        // gone.
        if (OnAuthenticate.HasSubscribers()) OnAuthenticate.Raise();
    });
}

void PGS::SignOut() {
    GamesServices::Client().SignOut();
}

void PGS::ShowLeaderboardUI() {
    // A sign-in started here completes on a later frame, so the screen opens on a later call, not
    // this one.
    if (!Authenticated()) Authenticate();
    if (Authenticated()) Social::Active()->ShowLeaderboardUI();
}

void PGS::ShowAchievementsUI() {
    if (!Authenticated()) Authenticate();
    if (Authenticated()) Social::Active()->ShowAchievementsUI();
}

void PGS::PostToLeaderboard(int scoreToReport) {
    // The highest posted score starts at 0, so a zero or negative score is refused.
    if (Authenticated() && scoreToReport > mHighestPostedScore) {
        // Raised only once the board has the score: a failed report leaves the way open for
        // the same score to be posted again.
        Social::Active()->ReportScore(
            scoreToReport, leaderboardID, [self = Ref<PGS>(this), scoreToReport](bool success) {
                PGS* p = self.get();
                // Compared again because reports can overlap: if 80 completes before 50, the late
                // 50 must not lower the mark.
                if (success && p && scoreToReport > p->mHighestPostedScore)
                    p->mHighestPostedScore = scoreToReport;
            });
        return;
    }
    Log::Warning("Not reporting score, auth = " + std::string(Authenticated() ? "True" : "False") +
                 " " + std::to_string(scoreToReport) +
                 " <= " + std::to_string(mHighestPostedScore));
}

void PGS::Describe(Fields<PGS>& f) {
    f.Field("leaderboardID", &PGS::leaderboardID);
    f.Field("playGamesDebugLogsEnabled", &PGS::playGamesDebugLogsEnabled);
    f.Field("dntDestroyOnLoad", &PGS::dntDestroyOnLoad);
    f.Operation("Authenticate", &PGS::Authenticate).Operation("SignOut", &PGS::SignOut);
    f.Operation("ShowLeaderboardUI", &PGS::ShowLeaderboardUI);
    f.Operation("ShowAchievementsUI", &PGS::ShowAchievementsUI);
    f.Operation("PostToLeaderboard", &PGS::PostToLeaderboard);
}

}  // namespace korvel
