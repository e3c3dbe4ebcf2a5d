#pragma once

#include <functional>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace tl {
class Toggle;
}

// The sign-in choices: as a guest or through the social network, each only once the player
// has agreed to the privacy policy and the user agreement. Whatever the answer, the screen
// goes on (`next`); a failed sign-in says so first.
class LoginSceneCalls : public tl::Component {
public:
    // The maker's pages the two agreement buttons open.
    static constexpr const char* kPrivacyPolicyPage = "https://trackline.game/privacy";
    static constexpr const char* kUserAgreementPage = "https://trackline.game/terms";

    tl::Ref<tl::Toggle> privacyPolicy;
    tl::Ref<tl::Toggle> userAgreement;
    // What comes after the sign-in answer (true: signed in).
    std::function<void(bool signedIn)> next;

    void OnEnable() override;
    void OnDisable() override;

    void Guest();
    void Facebook();
    void Twitter();
    void PrivacyPolicy();
    void UserAgreement();

private:
    // False, with the toast saying which, while an agreement is not given.
    bool Agreed();
};
