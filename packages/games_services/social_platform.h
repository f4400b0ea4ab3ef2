// The social-platform interface: the signed-in state of the local user, sign-in with a
// completion callback, score reports, achievement unlocks and the leaderboard and
// achievements screens. One platform is active at a time; a games-services client activates
// itself (games_services_client.h). Completion callbacks come on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace korvel {

using CompletionCallback = std::function<void(bool success)>;

class SocialPlatform {
  public:
    virtual ~SocialPlatform() = default;

    // The local user.
    virtual bool localUserAuthenticated() const = 0;
    // Starts a sign-in; `done` is called once, on a later frame, with the outcome.
    virtual void AuthenticateLocalUser(CompletionCallback done) = 0;

    // Reports `score` to the leaderboard `leaderboardID`; `done` receives the outcome.
    virtual void ReportScore(std::int64_t score, const std::string& leaderboardID,
                             CompletionCallback done) = 0;
    // Unlocks the achievement `achievementID`; `done` receives the outcome.
    virtual void UnlockAchievement(const std::string& achievementID, CompletionCallback done) = 0;

    virtual void ShowLeaderboardUI() = 0;
    virtual void ShowAchievementsUI() = 0;
};

namespace Social {
// The active platform, or null before any client has been activated.
SocialPlatform* Active();
void SetActive(SocialPlatform* platform);
}  // namespace Social

}  // namespace korvel
