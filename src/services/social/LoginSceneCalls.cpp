/*
 * Connects the sign-in screen's buttons to LoginHandler and its answers to `next`. Guest and
 * Facebook pass the Agreed check, then start a login whose result comes back through the signals
 * connected in OnEnable, so the component must be enabled for the screen to move on.
 */
#include "services/social/LoginSceneCalls.h"

#include "platform/UrlOpener.h"
#include "platform/scene/Log.h"
#include "platform/ui/Toggle.h"
#include "services/social/LoginHandler.h"
#include "services/social/SocialToast.h"

void LoginSceneCalls::OnEnable() {
    LoginHandler::Authenticated.Connect(this, [this] {
        if (next) next(true);
    });
    LoginHandler::AuthenticateFailed.Connect(this, [this] {
        ShowSocialToast("Authentication Failed");
        if (next) next(false);
    });
}

void LoginSceneCalls::OnDisable() {
    LoginHandler::Authenticated.Disconnect(this);
    LoginHandler::AuthenticateFailed.Disconnect(this);
}

bool LoginSceneCalls::Agreed() {
    const tl::Toggle* privacy = privacyPolicy.get();
    const tl::Toggle* agreement = userAgreement.get();
    // A toggle that is not set counts as not agreed. Privacy is tested first, so with both boxes
    // clear only its toast shows.
    if (!privacy || !privacy->isOn()) {
        ShowSocialToast("Please Agree Privacy Policy");
        return false;
    }
    if (!agreement || !agreement->isOn()) {
        ShowSocialToast("Please Agree User Agreement");
        return false;
    }
    return true;
}

void LoginSceneCalls::Guest() {
    if (!Agreed()) return;
    // A guest's answer is raised inside this call, so `next` has already run when it returns.
    if (LoginHandler* login = LoginHandler::Instance()) login->Login(LoginType::GUEST);
}

void LoginSceneCalls::Facebook() {
    if (!Agreed()) return;
    if (LoginHandler* login = LoginHandler::Instance()) login->Login(LoginType::FACEBOOK);
}

void LoginSceneCalls::Twitter() {
    if (!Agreed()) return;
    if (LoginHandler* login = LoginHandler::Instance()) login->loginType = LoginType::TWITTER;
}

void LoginSceneCalls::PrivacyPolicy() { tl::UrlOpener::Open(kPrivacyPolicyPage); }

void LoginSceneCalls::UserAgreement() { tl::UrlOpener::Open(kUserAgreementPage); }
