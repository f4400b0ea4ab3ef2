// A button that posts the player's stored record of one game mode (the settings store's
// "BestScore" plus the mode's name) to the leaderboard through PGS.Instance when its widget is
// tapped; with no live PGS it does nothing.
#pragma once

#include "engine/component_api.h"
#include "game/controller/game_types.h"

namespace korvel {

class PostBestScoreOnClick : public Component {
  public:
    GameType gameType = GameType::CollectedItem;  // whose record is posted
    void OnTap() override;
    static void Describe(Fields<PostBestScoreOnClick>& f) {
        f.Field("gameType", &PostBestScoreOnClick::gameType);
    }
};

}  // namespace korvel
