// The advertising package: the game asks for an interstitial advertisement at moments that
// suit one (a level load); whether one is shown is the package's decision. The desktop
// backend shows nothing and reports the request as finished at once. A phone build installs
// its own backend with SetBackend.
#pragma once

#include <functional>

namespace korvel {

class AdsBackend {
  public:
    virtual ~AdsBackend() = default;
    // Shows an interstitial (at once when showImmediately, else when one is ready); `done`
    // (may be empty) is called when it has closed or none was shown.
    virtual void ShowInterstitial(bool showImmediately, std::function<void()> done) = 0;
};

namespace Ads {
void RequestInterstitial(bool showImmediately, std::function<void()> done = {});
// Requests made in this process (tests read it).
int interstitialRequests();
// Installs a backend (null: back to the desktop one). The caller keeps it alive.
void SetBackend(AdsBackend* backend);
}  // namespace Ads

}  // namespace korvel
