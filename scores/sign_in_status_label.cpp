/*
 * Polls the live PGS each frame instead of subscribing to it, so the label follows sign-in,
 * sign-out and a replaced PGS without further wiring. A finished sign-in is tested before one
 * under way.
 */
#include "scores/sign_in_status_label.h"

#include "scores/pgs.h"

namespace korvel {

void SignInStatusLabel::EveryFrame() {
    const PGS* pgs = PGS::Instance.get();
    if (!pgs)
        label->text = PGS::kAuthProgressMessage;
    else if (pgs->Authenticated())
        label->text = signedInText;
    else if (pgs->Authenticating())
        label->text = signingInText;
    else
        label->text = pgs->AuthProgressMessage();
}

void SignInStatusLabel::Describe(Fields<SignInStatusLabel>& f) {
    f.Field("label", &SignInStatusLabel::label)
        .Field("signedInText", &SignInStatusLabel::signedInText);
    f.Field("signingInText", &SignInStatusLabel::signingInText);
}

}  // namespace korvel
