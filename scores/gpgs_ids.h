// The identifiers of the game's online project. The scenes name the leaderboard they use
// (PGS.leaderboardID); this constant records the project's board and no code reads it.
#pragma once

#include <string_view>

namespace korvel {

struct GPGSIds {
    GPGSIds() = delete;
    static constexpr std::string_view leaderboard_parvo = "korvel_best_scores";
};

}  // namespace korvel
