/*
 * Holds the process-wide pointer to the active platform, which it does not own.
 */
#include "packages/games_services/social_platform.h"

namespace korvel::Social {

namespace {
SocialPlatform* gActive = nullptr;
}  // namespace

SocialPlatform* Active() {
    return gActive;
}
void SetActive(SocialPlatform* platform) {
    gActive = platform;
}

}  // namespace korvel::Social
