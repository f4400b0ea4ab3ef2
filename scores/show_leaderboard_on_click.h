// A button that opens the leaderboard through PGS.Instance when its widget is tapped; with no
// live PGS it does nothing.
#pragma once

#include "engine/component_api.h"

namespace korvel {

class ShowLeaderboardOnClick : public Component {
  public:
    void OnTap() override;
    static void Describe(Fields<ShowLeaderboardOnClick>&) {}
};

}  // namespace korvel
