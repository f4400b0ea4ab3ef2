/*
 * Opens andoidURL on a tap; with android off it deactivates its object before the first frame. The
 * other addresses and switches are just described as fields.
 */
#include "services/open_url.h"

namespace korvel {

void OpenUrl::BeforeFirstFrame() {
    if (!android) object().SetActive(false);
}

void OpenUrl::OnTap() {
    Application::OpenURL(andoidURL);
}

void OpenUrl::Describe(Fields<OpenUrl>& f) {
    f.Field("andoidURL", &OpenUrl::andoidURL)
        .Field("iosURL", &OpenUrl::iosURL)
        .Field("wp8URL", &OpenUrl::wp8URL);
    f.Field("android", &OpenUrl::android).Field("IOS", &OpenUrl::IOS).Field("WP8", &OpenUrl::WP8);
}

}  // namespace korvel
