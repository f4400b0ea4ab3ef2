#include "packages/ads/ads.h"

namespace korvel {

namespace {

// Desktop: no advertisements; the request is over as soon as it is made.
class DesktopAds final : public AdsBackend {
  public:
    void ShowInterstitial(bool, std::function<void()> done) override {
        if (done) done();
    }
};

AdsBackend* gBackend = nullptr;
int gRequests = 0;

}  // namespace

namespace Ads {

void RequestInterstitial(bool showImmediately, std::function<void()> done) {
    static DesktopAds desktop;
    ++gRequests;
    (gBackend ? *gBackend : desktop).ShowInterstitial(showImmediately, std::move(done));
}

int interstitialRequests() {
    return gRequests;
}
void SetBackend(AdsBackend* backend) {
    gBackend = backend;
}

}  // namespace Ads

}  // namespace korvel
