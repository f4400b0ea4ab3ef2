/*
 * A tap with a level name starts a background scene load and then requests an interstitial; an
 * empty name does nothing.
 */
#include "services/load_level_on_click_async.h"

#include "packages/ads/ads.h"
#include "services/loading_screen.h"

namespace korvel {

void LoadLevelOnClickAsync::OnTap() {
    if (levelName.empty()) return;
    StartSequence(LoadNewLevel());
    Ads::RequestInterstitial(false);
}

Sequence LoadLevelOnClickAsync::LoadNewLevel() {
    AsyncOperation load = Engine::Current().LoadSceneAsync(levelName);
    // Without an overlay the sequence ends here, with the load already requested.
    if (LoadingScreen* screen = LoadingScreen::Instance.get()) {
        StartSequence(screen->LabelUpdate());
        co_await load;
    }
}

void LoadLevelOnClickAsync::Describe(Fields<LoadLevelOnClickAsync>& f) {
    f.Field("levelName", &LoadLevelOnClickAsync::levelName);
}

}  // namespace korvel
