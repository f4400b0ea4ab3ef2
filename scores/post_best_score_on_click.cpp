/*
 * Tapping hands a stored number to the live PGS, which decides itself whether to report it.
 */
#include "scores/post_best_score_on_click.h"

#include "engine/settings/settings_store.h"
#include "scores/best_score.h"
#include "scores/pgs.h"

namespace korvel {

void PostBestScoreOnClick::OnTap() {
    if (PGS* pgs = PGS::Instance.get())
        pgs->PostToLeaderboard(SettingsStore::GetInt(BestScore::kKey, 0));
}

}  // namespace korvel
