// Shows the player's sign-in state on a label every frame: `signedInText` once signed in,
// `signingInText` while a sign-in is under way, and otherwise PGS's progress message ("Sign in
// to post scores."). Without a live PGS the label shows the progress message's default.
#pragma once

#include <string>

#include "engine/component_api.h"
#include "engine/widgets/widgets.h"

namespace korvel {

class SignInStatusLabel : public Component {
  public:
    Ref<TextLabel> label;
    std::string signedInText = "Signed in";
    std::string signingInText = "Signing in...";

    void EveryFrame() override;
    static void Describe(Fields<SignInStatusLabel>& f);
};

}  // namespace korvel
