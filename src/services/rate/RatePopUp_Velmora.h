#pragma once

#include <functional>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Singleton.h"

// The star rate pop-up the game opens after a listed level: five stars, and by the stars
// chosen either the way to the store (four or five) or a thank-you (fewer), with a later
// button where the configuration allows one. Rating and thanking are remembered for good;
// later (or the back key) only closes it. Sits on the pop-up's own object.
class RatePopUp_Velmora : public tl::Component, public tl::LazySingleton<RatePopUp_Velmora> {
public:
    // The analytics pages the buttons report.
    static constexpr const char* kRateEvent = "New_RatePop_Rate_Button_Clicked";
    static constexpr const char* kThankYouEvent = "New_RatePop_Thankyou_Button_Clicked";
    static constexpr const char* kLaterEvent = "New_RatePop_later_Button_Clicked";
    static constexpr const char* kThanksToast = "Thank You for Your Feedback";
    // The objects, by name (the automation driver clicks them).
    static constexpr const char* kObjectName = "RatingPopUp";
    static constexpr const char* kRateButtonName = "RatingRateButton";
    static constexpr const char* kThankYouButtonName = "RatingThankYouButton";
    static constexpr const char* kLaterButtonName = "RatingLaterButton";

    int selectedStars = 0;
    // The five stars in order; each is a button named by its index ("0" to "4") whose first
    // child is its highlight.
    std::vector<tl::Ref<tl::GameObject>> Stars;
    tl::Ref<tl::GameObject> RateButton;
    tl::Ref<tl::GameObject> ThankYouButton;
    tl::Ref<tl::GameObject> LaterButton;

    // Runs once each time the pop-up closes, whichever way.
    std::function<void()> onClosed;

    // Makes the pop-up on a canvas of its own in the current scene, inactive.
    static tl::GameObject* Build();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // A star was tapped (0 to 4).
    void OnStar(int index);
    void RateButtonClicked(tl::GameObject* obj);
    void ThankYouButtonClicked(tl::GameObject* obj);
    void CloseButton(tl::GameObject* obj);

private:
    void Hide(tl::GameObject* obj);
    bool backPushed_ = false;
};

// On each star button: the star's index is its object's name.
class OnClickRate : public tl::Component {
public:
    void Awake() override;
    void OnClick();
};
