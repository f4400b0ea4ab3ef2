/*
 * Holds the installed games-services client; while none is set, as at start, callers get the local
 * backend.
 */
#include "packages/games_services/games_services_client.h"

#include "packages/games_services/local_games_services.h"

namespace korvel::GamesServices {

namespace {
GamesServicesClient* gClient = nullptr;
}  // namespace

GamesServicesClient& Client() {
    return gClient ? *gClient : LocalGamesServices::Default();
}
void SetClient(GamesServicesClient* client) {
    gClient = client;
}

}  // namespace korvel::GamesServices
