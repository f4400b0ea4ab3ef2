// A button that opens a web address with the platform's URL opener (which opens only http and
// https addresses). Only the Android address and switch are used; with `android` off the button
// removes itself before it is first seen.
#pragma once

#include <string>

#include "engine/component_api.h"

namespace korvel {

class OpenUrl : public Component {
  public:
    std::string andoidURL;
    std::string iosURL;
    std::string wp8URL;
    bool android = true;
    bool IOS = true;
    bool WP8 = true;

    void BeforeFirstFrame() override;
    void OnTap() override;
    static void Describe(Fields<OpenUrl>& f);
};

}  // namespace korvel
