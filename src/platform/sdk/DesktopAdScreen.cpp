/*
 * Draws a full-screen ad over the game and reports how it ended. Open stops the game's time,
 * stores the callback and shows a view that is built once and then reused. Each frame the view's
 * Update checks the back key and passes unscaled time to Advance, which either ends the ad or
 * refreshes the countdown. The ways an ad closes all meet in End, which restores the time scale
 * before it calls back. View, clock and callback share one static State, so one ad is open at a
 * time.
 */
#include "platform/sdk/DesktopAdScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <system_error>
#include <utility>

#include "platform/input/Input.h"
#include "platform/render/Bitmap.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/storage/AppData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace tl {

namespace {

// Over every scene, under the companion's toasts and alerts (a phone's ad SDK draws its own
// activity, and the system's toasts still come on top of it).
constexpr int kSortingOrder = 32400;
constexpr Color kBlack{0.02f, 0.02f, 0.03f, 1.0f};
constexpr Color kCard{0.16f, 0.2f, 0.27f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kSoft{0.78f, 0.81f, 0.86f, 1.0f};
constexpr Color kRing{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color kBar{1.0f, 0.76f, 0.15f, 1.0f};

class AdView;

// The state of the one ad that can be open, along with settings that outlive it. The view is
// tested for null at each use, since it may not have been made yet.
struct State {
    bool open = false;
    DesktopAdScreen::Showing showing;
    DesktopAdNetwork::Closed closed;
    double elapsed = 0.0;
    float timeScaleBefore = 1.0f;
    std::int64_t endedFrame = -1;  // the frame the last ad ended in
    Ref<AdView> view;
    std::filesystem::path pictureFolder;
    std::function<std::string(const std::string&)> lookup;
};

State& S() {
    static State s;
    return s;
}

// Falls back to the key itself when there is no lookup or it has no text for the key, so the keys
// are written as readable English.
std::string Say(const std::string& key) {
    if (S().lookup) {
        std::string text = S().lookup(key);
        if (!text.empty()) return text;
    }
    return key;
}

bool Rewarded() { return S().showing.kind == DesktopAdNetwork::Kind::Rewarded; }

Text* Label(const char* name, GameObject* parent, glm::vec2 position, glm::vec2 size, int fontSize, Color color) {
    auto* t = UiFactory::CreateText(name, parent, "", position, size, fontSize)->GetComponent<Text>();
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    t->resizeTextForBestFit = true;
    // Long names shrink to fit their box, down to half the asked size: 110 may go down to 55 for
    // the network's name.
    t->resizeTextMinSize = std::max(16, fontSize / 2);
    t->resizeTextMaxSize = fontSize;
    return t;
}

// Pins the object to one point of its parent: equal anchors keep its size fixed, and the position
// becomes an offset from that point. Returns the object so that creating and placing fit in one
// expression.
GameObject* Corner(GameObject* object, glm::vec2 anchor, glm::vec2 position) {
    auto* rect = RectTransform::Of(object);
    rect->SetAnchors(anchor, anchor);
    rect->SetAnchoredPosition(position);
    return object;
}

// The drawn ad: made when the first ad opens, kept through scene loads, hidden between ads.
class AdView : public Component {
public:
    static AdView* Ensure() {
        // The view is made once and found again here for later ads, until Reset destroys it.
        if (AdView* live = S().view.get()) return live;
        AdView* view = nullptr;
        {
            Engine::Batch batch;
            GameObject* root = UiFactory::CreateCanvas(DesktopAdScreen::kViewName, kSortingOrder, {1920.0f, 1080.0f}, 0.5f);
            view = root->AddComponent<AdView>();
            view->Build(root);
        }
        DontDestroyOnLoad(view->gameObject());
        S().view = view;
        return view;
    }

    void Update() override {
        if (!S().open) return;
        // The back key acts on the ad alone, as its close button would.
        if (Input::GetKeyDown(kBackKey)) DesktopAdScreen::PressClose();
        // Open sets the time scale to 0, so scaled time would stand still and the ad's clock with
        // it. If the key above has just ended the ad and no other has opened, this returns at
        // once.
        DesktopAdScreen::Advance(Time::unscaledDeltaTime());
    }

    // Shows the ad just opened: the cached picture when it can be read, else the plain card.
    void Present() {
        const DesktopAdScreen::Showing& s = S().showing;
        network_->text = s.network;
        headline_->text = Say("Advertisement");
        hint_->text = Rewarded() ? Say("Watch to the end for your reward") : "";
        bool pictured = false;
        const std::filesystem::path picture = S().pictureFolder.empty() ? AppData::Folder() / DesktopAdScreen::kPictureFile
                                                                         : S().pictureFolder / DesktopAdScreen::kPictureFile;
        // Passing an error code keeps a missing or unreadable path from throwing; the plain card
        // is shown instead.
        std::error_code ec;
        if (std::filesystem::is_regular_file(picture, ec)) {
            // Loaded only to learn whether the file can be read and what shape it has; the
            // RawImage is given the path, not these pixels.
            const Bitmap bitmap = Bitmap::LoadFile(picture);
            if (!bitmap.empty()) {
                pictured = true;
                auto* raw = picture_->GetComponent<RawImage>();
                raw->texture = "file://" + picture.string();
                // As large as the screen allows, at the picture's own shape.
                const float aspect = static_cast<float>(bitmap.width) / static_cast<float>(bitmap.height);
                // Fits the width first, then the height. A 2000 by 500 picture becomes 1700 by
                // 425; a 1600 by 900 one would be 956 high, so it is cut back to about 1529 by
                // 860.
                glm::vec2 size{1700.0f, 1700.0f / aspect};
                if (size.y > 860.0f) size = {860.0f * aspect, 860.0f};
                RectTransform::Of(picture_)->SetSizeDelta(size);
            }
        }
        picture_->SetActive(pictured);
        // The three labels are children of the card, so they disappear with it when a picture is
        // shown.
        card_->SetActive(!pictured);
        // A rewarded ad shows the countdown and the button together, so they are placed 130 units
        // apart, with each 110 wide. An interstitial shows one or the other and can use a single
        // place.
        RectTransform::Of(close_)->SetAnchoredPosition({Rewarded() ? rewardedCloseX : -90.0f, -90.0f});
        root()->SetActive(true);
        // Sets countdown, button and bar for the new ad now, so that nothing left from the last
        // one is seen before the next Advance.
        Refresh();
    }

    void Refresh() {
        const State& s = S();
        const double left = DesktopAdScreen::SecondsLeft();
        // A rewarded video can be closed at any moment, at the cost of the reward; an interstitial
        // only after its delay has run out.
        const bool closable = Rewarded() || left <= 0.0;
        close_->SetActive(closable);
        countdown_->SetActive(left > 0.0);
        // Rounds up, so 2.3 seconds left reads 3 and the count does not show 0 while time remains.
        // The small subtraction keeps a rounding error just above 3.0 from reading 4.
        countdownText_->text = std::to_string(static_cast<int>(std::ceil(left - 1e-9)));
        // A rewarded video shows how far it has played.
        bar_->SetActive(Rewarded());
        if (Rewarded()) {
            const float played = static_cast<float>(std::clamp(s.elapsed / s.showing.videoLength, 0.0, 1.0));
            auto* rect = RectTransform::Of(bar_);
            // Five seconds into a 15 second video the bar is 640 wide.
            rect->SetSizeDelta({1920.0f * played, 14.0f});
        }
    }

    void Hide() { root()->SetActive(false); }

private:
    // This is the panel under the canvas, not the canvas object that carries this component.
    // Hiding the ad leaves that object active, which is why Update tests whether an ad is open.
    GameObject* root() { return screen_; }

    // Builds the parts once, with no ad's details in them; Present and Refresh fill in texts,
    // sizes and visibility. Pictures and labels ignore touches, which leaves the panel and the
    // close button to take them.
    void Build(GameObject* canvas) {
        screen_ = UiFactory::CreatePanel("DesktopAdScreen", canvas);
        screen_->GetComponent<Image>()->color = kBlack;  // holds every touch: nothing behind it is pressed

        // This size is a placeholder; Present replaces it whenever it has a picture to show.
        picture_ = UiFactory::CreateObject(DesktopAdScreen::kPictureName, screen_, {0, 0}, {1600, 800});
        auto* raw = picture_->AddComponent<RawImage>();
        raw->color = kWhite;
        raw->raycastTarget = false;

        card_ = UiFactory::CreateImage("AdCard", screen_, {0, 0}, {1100, 560});
        card_->GetComponent<Image>()->color = kCard;
        card_->GetComponent<Image>()->raycastTarget = false;
        headline_ = Label("AdHeadline", card_, {0, 170}, {1000, 70}, 40, kSoft);
        network_ = Label(DesktopAdScreen::kNetworkName, card_, {0, 20}, {1000, 160}, 110, kWhite);
        hint_ = Label("AdHint", card_, {0, -170}, {1000, 70}, 38, kSoft);

        countdown_ = Corner(UiFactory::CreateImage(DesktopAdScreen::kCountdownName, screen_, {0, 0}, {110, 110}), {1, 1},
                            {-90, -90});
        countdown_->GetComponent<Image>()->color = kRing;
        countdown_->GetComponent<Image>()->raycastTarget = false;
        countdownText_ = Label("AdCountdownText", countdown_, {0, 0}, {100, 100}, 52, kWhite);

        close_ = Corner(UiFactory::CreateButton(DesktopAdScreen::kCloseName, screen_, "x", {0, 0}, {110, 110}), {1, 1},
                        {rewardedCloseX, -90});
        close_->GetComponent<Image>()->color = kRing;
        if (auto* label = close_->GetComponentInChildren<Text>()) {
            label->color = kWhite;
            label->fontSize = 60;
        }
        // The button and the back key go through the same call, so both follow the same closing
        // rules.
        close_->GetComponent<tl::Button>()->onClick.AddListener([](const std::string&) { DesktopAdScreen::PressClose(); });

        bar_ = Corner(UiFactory::CreateImage("AdProgress", screen_, {0, 0}, {0, 14}), {0, 0}, {0, 7});
        // With the pivot at the left edge the bar grows to the right only; a centred pivot would
        // make it spread both ways.
        RectTransform::Of(bar_)->SetPivot({0.0f, 0.5f});
        bar_->GetComponent<Image>()->color = kBar;
        bar_->GetComponent<Image>()->raycastTarget = false;
    }

    // The close button sits beside the countdown of a rewarded video, in its place otherwise.
    static constexpr float rewardedCloseX = -220.0f;

    GameObject* screen_ = nullptr;
    GameObject* picture_ = nullptr;
    GameObject* card_ = nullptr;
    Text* headline_ = nullptr;
    Text* network_ = nullptr;
    Text* hint_ = nullptr;
    GameObject* countdown_ = nullptr;
    Text* countdownText_ = nullptr;
    GameObject* close_ = nullptr;
    GameObject* bar_ = nullptr;
};

// Ends the open ad: the screen goes, the game's time runs again, the network hears how.
void End(DesktopAdNetwork::ShowResult result) {
    State& s = S();
    // Makes a second end harmless, so the callback runs at most once for each ad.
    if (!s.open) return;
    s.open = false;
    s.endedFrame = Time::frameCount();
    if (AdView* view = s.view.get()) view->Hide();
    // Has to come before the callback: if that opens the next ad, Open must record the game's own
    // scale and not the 0 set for this ad.
    Time::SetTimeScale(s.timeScaleBefore);
    // Moved out first because the callback may open another ad, which stores its own callback in
    // the same field.
    DesktopAdNetwork::Closed closed = std::move(s.closed);
    s.closed = nullptr;
    // Indexed by ShowResult, so the order must match Finished, Skipped, Failed.
    static constexpr const char* kHow[] = {"watched", "closed early", "not shown"};
    Log::Info(std::string("Desktop ad network ") + s.showing.network + ": " + DesktopAdNetwork::KindName(s.showing.kind) +
              " " + kHow[static_cast<int>(result)]);
    if (closed) closed(result);
}

}  // namespace

void DesktopAdScreen::Open(const Showing& showing, DesktopAdNetwork::Closed closed) {
    State& s = S();
    // The ad being replaced still gets its answer. Ending it first also puts the time scale back;
    // if the 0 were recorded below as the game's scale, the game would stay stopped after this ad.
    if (s.open) End(DesktopAdNetwork::ShowResult::Skipped);
    s.open = true;
    s.showing = showing;
    s.closed = std::move(closed);
    s.elapsed = 0.0;
    s.timeScaleBefore = Time::timeScale();
    Time::SetTimeScale(0.0f);
    // Nothing under the ad hears the back key while it is up, nor in the frame it ends in
    // (a press that closed it is not passed on to the page below).
    Input::HoldBackKey([] { return S().open || S().endedFrame == Time::frameCount(); });
    Log::Info(std::string("Desktop ad network ") + showing.network + ": " + DesktopAdNetwork::KindName(showing.kind) + " shown");
    AdView::Ensure()->Present();
}

bool DesktopAdScreen::IsOpen() { return S().open; }

void DesktopAdScreen::PressClose() {
    const State& s = S();
    if (!s.open) return;
    if (s.showing.kind == DesktopAdNetwork::Kind::Rewarded) return End(DesktopAdNetwork::ShowResult::Skipped);
    // Before the delay is over the press is ignored. The button is hidden until then, but the back
    // key gets here at any time.
    if (s.elapsed + 1e-9 >= kInterstitialCloseDelay) End(DesktopAdNetwork::ShowResult::Finished);
}

double DesktopAdScreen::SecondsLeft() {
    const State& s = S();
    if (!s.open) return 0.0;
    // A rewarded video set to close early still counts down its full length, as the player would
    // see it.
    const double length = s.showing.kind == DesktopAdNetwork::Kind::Rewarded ? s.showing.videoLength : kInterstitialCloseDelay;
    return std::max(0.0, length - s.elapsed);
}

// Still describes the last ad after it has ended, until the next Open or Reset.
const DesktopAdScreen::Showing& DesktopAdScreen::Current() { return S().showing; }

void DesktopAdScreen::Advance(double seconds) {
    State& s = S();
    if (!s.open) return;
    s.elapsed += seconds;
    if (s.showing.kind == DesktopAdNetwork::Kind::Rewarded) {
        // Tested before the full length, so even one long step past the end counts as closed
        // early. A 15 second video set to do so ends at 7.5.
        if (s.showing.closesEarly && s.elapsed + 1e-9 >= s.showing.videoLength / 2.0)
            return End(DesktopAdNetwork::ShowResult::Skipped);
        if (s.elapsed + 1e-9 >= s.showing.videoLength) return End(DesktopAdNetwork::ShowResult::Finished);
    } else if (s.showing.closesEarly && s.elapsed + 1e-9 >= kInterstitialCloseDelay) {
        return End(DesktopAdNetwork::ShowResult::Skipped);
    }
    if (AdView* view = s.view.get()) view->Refresh();
}

void DesktopAdScreen::SetPictureFolder(std::filesystem::path folder) { S().pictureFolder = std::move(folder); }

void DesktopAdScreen::SetTextLookup(std::function<std::string(const std::string& key)> lookup) { S().lookup = std::move(lookup); }

// Drops an open ad without calling its callback, but gives the game its time scale back first. The
// text lookup is carried over, while the picture folder returns to the default. The fresh state
// also releases the back key, since it has no open ad and no frame in which one ended.
void DesktopAdScreen::Reset() {
    State& s = S();
    if (s.open) Time::SetTimeScale(s.timeScaleBefore);
    if (AdView* view = s.view.get()) Engine::Get().Destroy(view->gameObject());
    auto lookup = std::move(s.lookup);
    s = State{};
    s.lookup = std::move(lookup);
}

}  // namespace tl
