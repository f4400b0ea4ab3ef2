// The game's connection to Google Play Games through the games-services client: signs the
// player in on demand, opens the leaderboard and achievements screens, posts a score to the
// scene's leaderboard when a widget asks, and tells OnAuthenticate's subscribers when a
// sign-in has succeeded. With dntDestroyOnLoad it survives scene loads and the first wins.
#pragma once

#include <string>
#include <string_view>

#include "engine/component_api.h"
#include "scores/authenticate_event.h"

namespace korvel {

class PGS : public Component {
  public:
    // The live client object.
    static inline Ref<PGS> Instance;
    // Raised after a successful sign-in; safe to subscribe to from any thread.
    static inline AuthenticateEvent OnAuthenticate;
    // The status text of AuthProgressMessage.
    static constexpr std::string_view kAuthProgressMessage = "Sign in to post scores.";

    std::string leaderboardID;  // the board scores go to; the leaderboard screen's default
    bool playGamesDebugLogsEnabled = false;
    bool dntDestroyOnLoad = false;

    void OnCreate() override;

    void Authenticate();
    void SignOut();
    void ShowLeaderboardUI();
    void ShowAchievementsUI();
    void PostToLeaderboard(int scoreToReport);

    bool Authenticating() const { return mAuthenticating; }
    // Whether the active social platform's local user is signed in.
    bool Authenticated() const;
    const std::string& AuthProgressMessage() const { return mAuthProgressMessage; }
    int highestPostedScore() const { return mHighestPostedScore; }

    static void Describe(Fields<PGS>& f);

  private:
    bool mAuthenticating = false;
    std::string mAuthProgressMessage{kAuthProgressMessage};
    int mHighestPostedScore = 0;
};

}  // namespace korvel
