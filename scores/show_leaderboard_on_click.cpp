/*
 * A tap is passed to the live PGS, which starts a sign-in first if needed.
 */
#include "scores/show_leaderboard_on_click.h"

#include "scores/pgs.h"

namespace korvel {

void ShowLeaderboardOnClick::OnTap() {
    if (PGS* pgs = PGS::Instance.get()) pgs->ShowLeaderboardUI();
}

}  // namespace korvel
