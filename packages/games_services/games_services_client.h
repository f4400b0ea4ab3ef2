// The games-services client: what the game asks of Google Play Games, as a social platform
// with the client's own set-up steps (debug logging, a configuration, initialisation,
// activation as the active platform, the leaderboard screen's default board, sign-out).
// Backends: the local one for desktop and tests (local_games_services.h); a phone build
// installs its own with SetClient.
#pragma once

#include <string>

#include "packages/games_services/social_platform.h"

namespace korvel {

// How the client is built; every member keeps its default unless the game needs more.
struct ClientConfiguration {
    bool enableSavedGames = false;
    bool requestEmail = false;
    bool requestServerAuthCode = false;
};

class GamesServicesClient : public SocialPlatform {
  public:
    virtual void SetDebugLogs(bool enabled) = 0;
    virtual void Initialize(const ClientConfiguration& configuration) = 0;
    // Makes this client the active social platform.
    void Activate() { Social::SetActive(this); }
    // The board the leaderboard screen opens on.
    virtual void SetDefaultLeaderboardForUI(const std::string& leaderboardID) = 0;
    virtual void SignOut() = 0;
};

namespace GamesServices {
// The client of this build: the one installed with SetClient, else the local backend.
GamesServicesClient& Client();
// Installs `client` (null: back to the local backend). The caller keeps it alive.
void SetClient(GamesServicesClient* client);
}  // namespace GamesServices

}  // namespace korvel
