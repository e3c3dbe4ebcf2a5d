#include "level/InstructionHandler.h"

#include <algorithm>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/GlobalVariables.h"
#include "localization/LanguageHandler.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace {

using I = e_INSTRUCTION_STATE;

const glm::vec2 kTopLeft{0.0f, 1.0f};
const glm::vec2 kTopRight{1.0f, 1.0f};
const glm::vec2 kBottomLeft{0.0f, 0.0f};
const glm::vec2 kBottom{0.5f, 0.0f};
const glm::vec2 kBottomRight{1.0f, 0.0f};
const glm::vec2 kCentre{0.5f, 0.5f};

template <class T>
T* FoundOn(const char* name) {
    tl::GameObject* g = tl::GameObject::Find(name);
    return g ? g->GetComponent<T>() : nullptr;
}

// Hint animations are linear and keep playing while a hint holds the game still.
tl::TweenHandle& Hint(tl::TweenHandle& t) { return t.setEase(tl::Ease::Linear).setIgnoreTimeScale(); }

}  // namespace

void InstructionHandler::Awake() {
    Instance = this;
    if (!_insText) _insText = FoundOn<tl::Text>("InstructionText");
    if (!_insTexture) _insTexture = FoundOn<tl::Image>("InsBG");
    if (!_insOkButton) _insOkButton = FoundOn<tl::Image>("InsOkButton");
    if (!_insHandTexture) _insHandTexture = GetComponent<tl::Image>();
    _rectTransform = tl::RectTransform::Of(gameObject());

    AccelrationText = LanguageHandler::GetCurrentLanguageText("Drag the slider up to accelerate the train.");
    BreakText = LanguageHandler::GetCurrentLanguageText("Touch and hold the button to stop the train.");
    CameraText_freeHandView = LanguageHandler::GetCurrentLanguageText("Tap this icon to change the camera view. Touch and drag to change the angle.");
    CameraText_DriverView = LanguageHandler::GetCurrentLanguageText("Tap again to change the camera view!!");
    HornText = LanguageHandler::GetCurrentLanguageText("Use this to blow the Horn at the crossing and earn 250 XP.");
    NoIns = "";
    SpeedLimiterText = LanguageHandler::GetCurrentLanguageText("This is the speed limit. Above it you earn no XP, so keep under it!");
    SpeedLimiterTriggerText = LanguageHandler::GetCurrentLanguageText("A new speed limit! Keep under it: above it you earn no XP.");
    SpeedText = LanguageHandler::GetCurrentLanguageText("This is your speed. Keep it at or under the limit shown beside it.");
    XPText = LanguageHandler::GetCurrentLanguageText("These are your XP: driving within the limit earns them, and each star lights up as they grow.");
    ReverseText = LanguageHandler::GetCurrentLanguageText("Use this button to move Forward/Reverse");
    TimerText = LanguageHandler::GetCurrentLanguageText("Reach the last station before the clock runs out.");
    DirectionLeftText = LanguageHandler::GetCurrentLanguageText("A junction! Push the switch slider left to take the left track.");
    DirectionRightText = LanguageHandler::GetCurrentLanguageText("A junction! Push the switch slider right to take the right track.");
    SignalBreakText = LanguageHandler::GetCurrentLanguageText("A signal ahead! Stop at a red signal until it turns green: passing it at red costs 100 XP.");
}

void InstructionHandler::SetBGVisibility(bool isVisible) {
    ShowOkButton(isVisible);
    if (tl::Image* bg = _insTexture.get()) bg->SetEnabled(isVisible);
    if (tl::Image* cover = _transpTexture.get()) cover->SetEnabled(isVisible);
}

void InstructionHandler::ChangeInstructionState() {
    // Whatever the last step left running stops here, at full size.
    tl::Tween::Cancel(gameObject());
    transform()->SetLocalScale(glm::vec3(1.0f));

    const I step = GlobalVariables::mInsState;
    SetBGVisibility(true);
    PlacePanel(step);
    // Steps answered by a control of their own offer no OK button; so does the brake step
    // while the train still runs (a station-stop hint is answered with the brake).
    if (step == I::Accelration || step == I::CameraButton ||
        (step == I::Break && GlobalVariables::mGameState == eGAME_STATE::GamePlay))
        ShowOkButton(false);

    switch (step) {
    case I::NoInstruction:
        SetHandPicture(0);
        PlaceHand(NoInstructionPos);
        SetText(NoIns);
        SetBGVisibility(false);
        break;
    case I::Accelration:
        SetHandPicture(0);
        PlaceHand(kBottomRight, AcclerationPos);
        SetText(AccelrationText);
        PulseAndSlide();
        break;
    case I::Break:
        SetHandPicture(1);
        PlaceHand(kBottomRight, BreakPos);
        SetText(BreakText);
        Pulse();
        break;
    case I::CameraButton:
        SetHandPicture(0);
        PlaceHand(kTopRight, CameraPos);
        SetText(GlobalVariables::mInsSubState == I::CameraFreeHandMode ? CameraText_freeHandView : CameraText_DriverView);
        Pulse();
        break;
    case I::Horn:
        SetHandPicture(0);
        PlaceHand(kBottomLeft, HornPos);
        SetText(HornText);
        Pulse();
        break;
    case I::Speed:
        SetHandPicture(0);
        PlaceHand(kTopLeft, SpeedIndicatorPos);
        SetText(SpeedText);
        break;
    case I::XpPoints:
        SetHandPicture(0);
        PlaceHand(kTopLeft, KMPos);
        SetText(XPText);
        break;
    case I::TimeForLevels:
        SetHandPicture(0);
        PlaceHand(kTopLeft, TimePos);
        SetText(TimerText);
        break;
    case I::SpeedLimit:
        SetHandPicture(0);
        PlaceHand(kBottomRight, SpeedLimitPos);
        SetText(GlobalVariables::mInsTrigger == e_INSTRUCTION_TRIGGER::SpeedTrigger ? SpeedLimiterTriggerText
                                                                                    : SpeedLimiterText);
        break;
    case I::ChangeDirection: {
        SetHandPicture(1);
        // The switch slider sits at the bottom centre; anchoring there keeps the swipe's
        // ends (the centre and two hand widths right of it) on the slider.
        PlaceHand(kBottom, ChangeDirectionPos);
        const bool left = GlobalVariables::mInsSubState == I::ChangeDirection_Left;
        const bool right = GlobalVariables::mInsSubState == I::ChangeDirection_Right;
        if (left) SetText(DirectionLeftText);
        else if (right) SetText(DirectionRightText);
        if (left || right) {
            const float width = _rectTransform ? _rectTransform->rect().width : 0.0f;
            Swipe(left ? 0.0f : 2.0f * width);
        }
        break;
    }
    case I::Signals:
        PlaceHand(NoInstructionPos);
        SetText(SignalBreakText);
        break;
    case I::Reverse:
        SetHandPicture(1);
        PlaceHand(kBottomLeft, ReversePos);
        SetText(ReverseText);
        break;
    default:
        // Sub-states are never drawn as steps of their own: the panel shows, nothing else.
        break;
    }
    placedFor_ = {tl::Screen::width(), tl::Screen::height()};
}

void InstructionHandler::LateUpdate() {
    // A window resized (or a phone turned) under a step: the controls moved with their
    // corners, so the hand follows them.
    if (!aimed_ || placedFor_ == glm::ivec2(tl::Screen::width(), tl::Screen::height())) return;
    ChangeInstructionState();
}

void InstructionHandler::PlacePanel(I step) {
    tl::Image* bg = _insTexture.get();
    tl::RectTransform* rt = bg ? tl::RectTransform::Of(bg->gameObject()) : nullptr;
    if (!rt) return;
    // A hint about a signal ahead must leave the signal in sight.
    rt->SetAnchoredPosition(step == I::Signals ? LowPanelPos : PanelPos);
}

bool InstructionHandler::PointAtTarget(I step) {
    aimed_ = false;
    const auto found = handTargets.find(step);
    if (found == handTargets.end()) return false;
    tl::GameObject* control = tl::GameObject::Find(found->second.control);
    tl::RectTransform* target = control ? tl::RectTransform::Of(control) : nullptr;
    tl::RectTransform* hand = _rectTransform.get();
    if (!target || !hand) return false;
    tl::Canvas::ForceUpdateCanvases();
    const tl::Rect c = target->screenRect();
    const tl::Rect h = hand->screenRect();
    if (c.width <= 0.0f || c.height <= 0.0f || h.width <= 0.0f) return false;
    // Screen pixels per interface unit: the gap scales with the interface.
    const float unit = h.width / std::max(1.0f, hand->rect().width);
    const float gap = handGap * unit;
    const glm::vec2 half(h.width / 2.0f, h.height / 2.0f);
    const glm::vec2 mid = c.center();
    glm::vec2 at = mid;
    float turn = 0.0f;  // the picture points down
    switch (found->second.side) {
    case HandSide::Below:
        at = {mid.x, c.yMin() - gap - half.y};
        turn = glm::pi<float>();
        break;
    case HandSide::Above: at = {mid.x, c.yMax() + gap + half.y}; break;
    case HandSide::LeftOf:
        at = {c.xMin() - gap - half.x, mid.y};
        turn = glm::half_pi<float>();
        break;
    case HandSide::RightOf:
        at = {c.xMax() + gap + half.x, mid.y};
        turn = -glm::half_pi<float>();
        break;
    case HandSide::OnFoot:
        at = {mid.x, c.yMin() + half.y};
        turn = glm::pi<float>();
        break;
    }
    hand->SetAnchors(kCentre, kCentre);
    transform()->SetLocalRotation(glm::angleAxis(turn, glm::vec3(0.0f, 0.0f, 1.0f)));
    const float z = transform()->position().z;
    transform()->SetPosition(glm::vec3(at, z));
    slideTo_ = glm::vec3(mid.x, std::max(at.y, c.yMax() - half.y), z);
    const float reach = std::max(0.0f, c.width / 2.0f - half.x);
    swipeLeft_ = glm::vec3(mid.x - reach, at.y, z);
    swipeRight_ = glm::vec3(mid.x + reach, at.y, z);
    aimed_ = true;
    return true;
}

void InstructionHandler::ShowOkButton(bool shown) {
    if (tl::Image* ok = _insOkButton.get()) {
        ok->SetEnabled(shown);
        // The button's label goes with it, or a lone "OK" would float over the game.
        if (tl::Text* label = ok->gameObject()->GetComponentInChildren<tl::Text>(true)) label->SetEnabled(shown);
    }
}

void InstructionHandler::SetHandPicture(int index) {
    if (tl::Image* hand = _insHandTexture.get()) hand->sprite = _handTexture[static_cast<std::size_t>(index)];
}

void InstructionHandler::PlaceHand(glm::vec2 anchor, const glm::vec3& position) {
    if (tl::RectTransform* rt = _rectTransform.get()) rt->SetAnchors(anchor, anchor);
    // The hand picture points down; along the top edge it turns over to point up at its control.
    const float turn = anchor.y > 0.5f ? glm::pi<float>() : 0.0f;
    transform()->SetLocalRotation(glm::angleAxis(turn, glm::vec3(0.0f, 0.0f, 1.0f)));
    PlaceHand(position);
    // A step that names its control is placed from where that control really is.
    PointAtTarget(GlobalVariables::mInsState);
}

void InstructionHandler::PlaceHand(const glm::vec3& position) {
    aimed_ = false;
    if (tl::RectTransform* rt = _rectTransform.get()) rt->SetAnchoredPosition(glm::vec2(position));
}

void InstructionHandler::SetText(const std::string& text) {
    if (tl::Text* label = _insText.get()) label->text = text;
}

// Presses: the hand shrinks a little and grows back, over and over.
void InstructionHandler::Pulse() {
    auto t = tl::Tween::Scale(gameObject(), glm::vec3(0.8f), 0.25f).setDelay(0.25f).setLoopPingPong();
    Hint(t);
}

// The throttle: the hand presses and slides along the slider.
void InstructionHandler::PulseAndSlide() {
    auto press = tl::Tween::Scale(gameObject(), glm::vec3(0.8f), 0.25f).setDelay(0.15f).setLoopPingPong();
    Hint(press);
    auto release = tl::Tween::Scale(gameObject(), glm::vec3(1.0f), 0.15f).setDelay(1.4f).setLoopPingPong();
    Hint(release);
    if (aimed_) {
        // Up the slider from its foot, the way the throttle opens.
        auto slide = tl::Tween::Move(gameObject(), slideTo_, 1.0f).setDelay(0.4f).setLoopPingPong();
        Hint(slide);
        return;
    }
    const glm::vec2 to(AcclerationPos.x, fDiffInMovementYDirection);
    auto slide = tl::Tween::MoveAnchored(gameObject(), to, 1.0f).setDelay(0.4f).setLoopPingPong();
    Hint(slide);
}

// A track switch: the hand sweeps sideways from its place, starting over at each end.
void InstructionHandler::Swipe(float toX) {
    if (aimed_) {
        // From the slider's middle to the end the junction offers.
        movePos = toX > 0.0f ? swipeRight_ : swipeLeft_;
        auto t = tl::Tween::Move(gameObject(), movePos, 1.0f).setLoopRestart();
        Hint(t);
        return;
    }
    movePos = glm::vec3(toX, ChangeDirectionPos.y, ChangeDirectionPos.z);
    auto t = tl::Tween::MoveAnchored(gameObject(), glm::vec2(movePos), 1.0f).setLoopRestart();
    Hint(t);
}
