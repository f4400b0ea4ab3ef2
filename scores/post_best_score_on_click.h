// A button that posts the player's stored record (the settings store's "BestScore") to the
// leaderboard through PGS.Instance when its widget is tapped; with no live PGS it does nothing.
#pragma once

#include "engine/component_api.h"

namespace korvel {

class PostBestScoreOnClick : public Component {
  public:
    void OnTap() override;
    static void Describe(Fields<PostBestScoreOnClick>&) {}
};

}  // namespace korvel
