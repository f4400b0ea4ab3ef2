/*
 * Copies a scene component's fields into the settings of the process-wide local client when the
 * component is created, joining three parallel lists into achievement records, and registers the
 * package's component types by name.
 */
#include "packages/games_services/local_games_services_setup.h"

#include "engine/scene/component_types.h"
#include "packages/games_services/games_services_screen.h"
#include "packages/games_services/local_games_services.h"

namespace korvel {

void LocalGamesServicesSetup::OnCreate() {
    LocalGamesServicesSettings& s = LocalGamesServices::Default().settings;
    s.signInSucceeds = signInSucceeds;
    s.signInFrames = signInFrames;
    s.playerName = playerName;
    // The settings outlive the scene, so entries from an earlier setup would otherwise stay in the
    // catalogue.
    s.achievements.clear();
    for (std::size_t i = 0; i < achievementIDs.size(); ++i) {
        // The id list sets the length. Ids "a" and "b" with the single title "First" give the
        // titles "First" and "b"; surplus titles and descriptions are ignored.
        AchievementInfo a{achievementIDs.at(i), achievementIDs.at(i), ""};
        if (i < achievementTitles.size()) a.title = achievementTitles.at(i);
        if (i < achievementDescriptions.size()) a.description = achievementDescriptions.at(i);
        s.achievements.push_back(std::move(a));
    }
}

void LocalGamesServicesSetup::Describe(Fields<LocalGamesServicesSetup>& f) {
    f.Field("signInSucceeds", &LocalGamesServicesSetup::signInSucceeds);
    f.Field("signInFrames", &LocalGamesServicesSetup::signInFrames);
    f.Field("playerName", &LocalGamesServicesSetup::playerName);
    f.Field("achievementIDs", &LocalGamesServicesSetup::achievementIDs);
    f.Field("achievementTitles", &LocalGamesServicesSetup::achievementTitles);
    f.Field("achievementDescriptions", &LocalGamesServicesSetup::achievementDescriptions);
}

void RegisterGamesServicesComponents() {
    ComponentTypes::Register<LocalGamesServicesSetup>("LocalGamesServicesSetup");
    ComponentTypes::Register<GamesServicesScreen>("GamesServicesScreen");
}

}  // namespace korvel
