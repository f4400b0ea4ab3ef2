/*
 * Checks that an interstitial request goes to whichever backend is installed, and that with none
 * installed it is still counted and its callback runs before the call returns.
 */
#include "packages/ads/ads.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(Ads, TheDesktopBackendShowsNothingAndCallsBackAtOnce) {
    // The count belongs to the class and carries over between tests, so only its growth is
    // compared.
    const int before = Ads::interstitialRequests();
    bool done = false;
    Ads::RequestInterstitial(true, [&] { done = true; });
    EXPECT_TRUE(done);
    Ads::RequestInterstitial(false);  // no callback: nothing to call
    EXPECT_EQ(Ads::interstitialRequests(), before + 2);
}

TEST(Ads, AnInstalledBackendReceivesTheRequestWithItsFlag) {
    struct Recorder : AdsBackend {
        std::vector<bool> flags;
        void ShowInterstitial(bool now, std::function<void()>) override { flags.push_back(now); }
    } recorder;
    Ads::SetBackend(&recorder);
    Ads::RequestInterstitial(false);
    // The second request must miss the recorder, which is also about to go out of scope.
    Ads::SetBackend(nullptr);
    Ads::RequestInterstitial(true);
    EXPECT_EQ(recorder.flags, std::vector<bool>{false});
}

}  // namespace
}  // namespace korvel
