/*
 * Builds the star pop-up in code and handles its answers. Build leaves it inactive, and each
 * activation runs OnEnable, which clears the previous choice and registers a back-key action. A
 * tapped star goes from OnClickRate to OnStar, which lights the stars and reveals one of two
 * answer buttons. Each answer passes through Hide, which deactivates the object, so that OnDisable
 * can take the back-key entry off, and then runs onClosed.
 */
#include "services/rate/RatePopUp_Velmora.h"

#include <charconv>
#include <string>
#include <utility>

#include "localization/UITextObserver.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "services/BaseData.h"
#include "services/PluginManager.h"
#include "services/StackManager.h"
#include "services/VelmoraLibHandler_Velmora.h"
#include "services/rate/RateShareSettings.h"

namespace {

using tl::Color;
using tl::GameObject;

// Over the level's pop-ups, under the native companion's alerts and toasts.
constexpr int kSortingOrder = 30;
constexpr int kStarCount = 5;
// Four or five stars lead to the store; fewer are thanked for.
constexpr int kStarsForStore = 4;

constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color kSheet{0.10f, 0.13f, 0.19f, 0.97f};
constexpr Color kInk{0.94f, 0.95f, 0.97f, 1.0f};
constexpr Color kSoftInk{0.94f, 0.95f, 0.97f, 0.72f};
constexpr Color kStarPlace{0.94f, 0.95f, 0.97f, 0.18f};
constexpr Color kStarLit{0.98f, 0.72f, 0.18f, 1.0f};
constexpr Color kGo{0.20f, 0.66f, 0.34f, 1.0f};
constexpr Color kQuiet{0.16f, 0.42f, 0.76f, 1.0f};

// The texts, keys of the language table.
constexpr const char* kTitle = "Enjoying Trackline?";
constexpr const char* kMessage = "Tap a star to rate the ride.";
constexpr const char* kRate = "RATE";
constexpr const char* kThankYou = "THANK YOU";
constexpr const char* kLater = "LATER";

tl::Text* Label(const char* name, GameObject* parent, const char* key, glm::vec2 position, glm::vec2 size, int fontSize,
                Color color) {
    auto* t = tl::UiFactory::CreateText(name, parent, VelmoraLibHandler_Velmora::Text(key), position, size, fontSize)
                  ->GetComponent<tl::Text>();
    t->color = color;
    t->alignment = tl::TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    // Another language may be longer: it shrinks to fit its box.
    t->resizeTextForBestFit = true;
    // The text may shrink to half its size, for example from 56 to 28 for the title.
    t->resizeTextMinSize = fontSize / 2;
    t->resizeTextMaxSize = fontSize;
    UITextObserver::BindWhereKey(t->gameObject(), key);
    return t;
}

GameObject* Button(const char* name, GameObject* parent, const char* key, glm::vec2 position, Color back,
                   std::function<void()> onClick) {
    GameObject* b = tl::UiFactory::CreateButton(name, parent, VelmoraLibHandler_Velmora::Text(key), position, {330, 100});
    b->GetComponent<tl::Image>()->color = back;
    if (auto* label = b->GetComponentInChildren<tl::Text>()) {
        label->color = kInk;
        label->fontSize = 40;
        label->resizeTextForBestFit = true;
        label->resizeTextMinSize = 22;
        label->resizeTextMaxSize = 40;
        UITextObserver::BindWhereKey(label->gameObject(), key);
    }
    // The button passes a string to its listeners; the actions here have no use for it, so it is
    // dropped.
    b->GetComponent<tl::Button>()->onClick.AddListener([call = std::move(onClick)](const std::string&) { call(); });
    return b;
}

}  // namespace

GameObject* RatePopUp_Velmora::Build() {
    GameObject* root = nullptr;
    {
        tl::Engine::Batch batch;
        root = tl::UiFactory::CreateCanvas(kObjectName, kSortingOrder, {1920.0f, 1080.0f}, 1.0f);
        // The screen dimmed and held: nothing behind the question takes a finger.
        tl::UiFactory::CreatePanel("RatingDim", root)->GetComponent<tl::Image>()->color = kDim;
        auto* sheetImage = tl::UiFactory::CreateImage("RatingSheet", root, {0, 0}, {1000, 600})->GetComponent<tl::Image>();
        sheetImage->color = kSheet;
        GameObject* sheet = sheetImage->gameObject();
        Label("RatingTitle", sheet, kTitle, {0, 215}, {900, 80}, 56, kInk);
        Label("RatingMessage", sheet, kMessage, {0, 135}, {900, 60}, 36, kSoftInk);

        // Added before the stars and buttons are made, because the code below stores them in its
        // fields.
        auto* popUp = root->AddComponent<RatePopUp_Velmora>();
        for (int i = 0; i < kStarCount; ++i) {
            // Five places 160 apart, centred on the sheet: x is -320, -160, 0, 160 and 320.
            const glm::vec2 at{-320.0f + 160.0f * static_cast<float>(i), 10.0f};
            // The star's place shows faintly under it, so an unlit star reads as one to tap.
            auto* place = tl::UiFactory::CreateImage("StarPlace" + std::to_string(i), sheet, at, {130, 130})->GetComponent<tl::Image>();
            place->color = kStarPlace;
            place->raycastTarget = false;
            // The name has to be the bare index, because OnClickRate reads the star's number from
            // it.
            GameObject* star = tl::UiFactory::CreateImage(std::to_string(i), sheet, at, {140, 140});
            // Fully transparent: this image is the button's touch area, slightly larger than the
            // star drawn inside it.
            star->GetComponent<tl::Image>()->color = Color(1, 1, 1, 0);
            star->AddComponent<tl::Button>();
            // Has to stay the star's first child, since OnEnable and OnStar switch the highlight
            // through GetChild(0). It takes no touches itself, which leaves them to the button
            // around it.
            auto* lit = tl::UiFactory::CreateImage("StarLit" + std::to_string(i), star, {0, 0}, {130, 130})->GetComponent<tl::Image>();
            lit->color = kStarLit;
            lit->raycastTarget = false;
            // Comes after the button, which OnClickRate's Awake looks up on the same object.
            star->AddComponent<OnClickRate>();
            popUp->Stars.emplace_back(star);
        }
        tl::Ref<GameObject> self(root);
        // Turns a member function into a plain click action. It holds a reference to the root
        // instead of a bare pointer, so a click after the pop-up is gone does nothing, and it
        // hands the root over as the object to hide.
        auto on = [self](void (RatePopUp_Velmora::*act)(GameObject*)) {
            return [self, act] {
                if (GameObject* o = self.get())
                    if (auto* p = o->GetComponent<RatePopUp_Velmora>()) (p->*act)(o);
            };
        };
        popUp->LaterButton = Button(kLaterButtonName, sheet, kLater, {-190, -200}, kQuiet, on(&RatePopUp_Velmora::CloseButton));
        popUp->RateButton = Button(kRateButtonName, sheet, kRate, {190, -200}, kGo, on(&RatePopUp_Velmora::RateButtonClicked));
        // Shares its place with the rate button, as OnStar shows only one of the two.
        popUp->ThankYouButton =
            Button(kThankYouButtonName, sheet, kThankYou, {190, -200}, kGo, on(&RatePopUp_Velmora::ThankYouButtonClicked));
        // Left inactive so that the activation in RatePopHandler::ShowRatePopUp triggers OnEnable.
        root->SetActive(false);
    }
    return root;
}

void RatePopUp_Velmora::Awake() { SetInstance(this); }

// The same object is opened again and again within a scene, so everything a previous answer
// changed is reset here.
void RatePopUp_Velmora::OnEnable() {
    SetInstance(this);
    const BaseData* config = RateShareSettings::Config();
    // Without a configuration there is no later button, though the back key still closes the
    // pop-up.
    const bool later = config && config->RatePopUp.isNotNowButton;
    if (GameObject* b = LaterButton.get()) {
        b->SetActive(later);
        // Alone, the answer sits in the middle; beside the later button, on the right.
        for (GameObject* answer : {RateButton.get(), ThankYouButton.get()})
            if (answer) tl::RectTransform::Of(answer)->SetAnchoredPosition({later ? 190.0f : 0.0f, -200.0f});
    }
    for (const auto& star : Stars)
        if (GameObject* s = star.get(); s && s->transform().childCount() > 0) s->transform().GetChild(0)->gameObject()->SetActive(false);
    selectedStars = 0;
    // No answer until a star is chosen.
    for (GameObject* answer : {RateButton.get(), ThankYouButton.get()})
        if (answer) answer->SetActive(false);
    // The back key answers as later does: it closes the pop-up and asks again another time.
    if (StackManager* stack = StackManager::Instance()) {
        CallMethod back;
        // The name marks the entry as this pop-up's, which OnDisable checks before removing it.
        back.parameter = kObjectName;
        back.fun = [self = tl::Ref<RatePopUp_Velmora>(this)] {
            if (RatePopUp_Velmora* p = self.get()) p->CloseButton(p->gameObject());
        };
        stack->Push(std::move(back));
        backPushed_ = true;
    }
}

// Removes the back-key entry only if it is still on top. When it is already gone or another page
// lies above it, the stack is left alone, so no other page's entry is lost.
void RatePopUp_Velmora::OnDisable() {
    StackManager* stack = StackManager::Instance();
    if (backPushed_ && stack && !stack->pages.empty() && stack->pages.back().parameter == kObjectName) stack->Pop();
    backPushed_ = false;
}

void RatePopUp_Velmora::OnStar(int index) {
    if (index < 0 || index >= kStarCount) return;
    // Turns the index into a count: index 3 makes four stars and shows the rate button, index 2
    // makes three and shows the thank-you button. Tapping another star changes the choice.
    selectedStars = index + 1;
    const bool store = selectedStars >= kStarsForStore;
    if (GameObject* b = ThankYouButton.get()) b->SetActive(!store);
    if (GameObject* b = RateButton.get()) b->SetActive(store);
    for (std::size_t i = 0; i < Stars.size(); ++i) {
        GameObject* s = Stars[i].get();
        // With three stars chosen, indexes 0 to 2 are lit and 3 and 4 go dark, so a lower choice
        // also puts out stars lit before.
        if (s && s->transform().childCount() > 0)
            s->transform().GetChild(0)->gameObject()->SetActive(static_cast<int>(i) < selectedStars);
    }
}

void RatePopUp_Velmora::RateButtonClicked(GameObject* obj) {
    Hide(obj);
    // Recorded before RateUS is called, so the answer is already kept when the player is sent on
    // to rate.
    RateShareSettings::MarkRated(false);
    PluginManager* facade = PluginManager::Instance();
    if (facade) facade->SetReachedPage(kRateEvent);
    if (facade) facade->RateUS();
}

void RatePopUp_Velmora::ThankYouButtonClicked(GameObject* obj) {
    Hide(obj);
    // A low rating is remembered as well, under the declined key, and ends further invitations
    // just as a store rating does.
    RateShareSettings::MarkRated(true);
    if (PluginManager* facade = PluginManager::Instance()) {
        facade->ShowToast(VelmoraLibHandler_Velmora::Text(kThanksToast));
        facade->SetReachedPage(kThankYouEvent);
    }
}

// Marks nothing as rated, so RateInvitedAt can say yes again at the next listed level.
void RatePopUp_Velmora::CloseButton(GameObject* obj) {
    Hide(obj);
    if (PluginManager* facade = PluginManager::Instance()) facade->SetReachedPage(kLaterEvent);
}

void RatePopUp_Velmora::Hide(GameObject* obj) {
    if (obj) obj->SetActive(false);
    // The action is taken out of the field before it runs, so it cannot run twice and may set a
    // new one for the next closing. The pop-up is already inactive by then. Deactivating the
    // object without going through Hide does not run it.
    if (std::function<void()> next = std::exchange(onClosed, nullptr)) next();
}

void OnClickRate::Awake() {
    if (auto* button = gameObject()->GetComponent<tl::Button>())
        button->onClick.AddListener([this](const std::string&) { OnClick(); });
}

void OnClickRate::OnClick() {
    const std::string& name = gameObject()->name;
    int index = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
    // The whole name has to be a number: "3" is accepted, while "3a" stops early and an empty name
    // fails to parse.
    if (error != std::errc() || end != name.data() + name.size()) {
        tl::Log::Warning("OnClickRate: the star \"" + name + "\" is not named by its index");
        return;
    }
    // The pop-up this star belongs to.
    for (tl::Transform* t = gameObject()->transform().parent(); t; t = t->parent()) {
        if (auto* popUp = t->gameObject()->GetComponent<RatePopUp_Velmora>()) {
            popUp->OnStar(index);
            return;
        }
    }
}
