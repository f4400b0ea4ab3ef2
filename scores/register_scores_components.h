// Registers the online services' component types (PGS, the leaderboard and post-record
// buttons, the game's achievements) and the games-services package's own for scene files.
#pragma once

namespace korvel {

void RegisterScoresComponents();

}  // namespace korvel
