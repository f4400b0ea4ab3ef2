// The scene's settings of the local games-services backend: whether sign-in succeeds and how
// many frames it takes, the local player's name and the achievements the screen lists (three
// lists of the same length: ids, titles, descriptions). Applied on creation; a scene without
// one keeps the backend's defaults.
#pragma once

#include <string>

#include "engine/core/list.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace korvel {

class LocalGamesServicesSetup : public Component {
  public:
    bool signInSucceeds = true;
    int signInFrames = 30;
    std::string playerName = "Player";
    List<std::string> achievementIDs;
    List<std::string> achievementTitles;        // missing entries show the id
    List<std::string> achievementDescriptions;  // missing entries show nothing

    void OnCreate() override;
    static void Describe(Fields<LocalGamesServicesSetup>& f);
};

// Registers the games-services package's component types for scene files.
void RegisterGamesServicesComponents();

}  // namespace korvel
