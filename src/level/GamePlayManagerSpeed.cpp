// Speed limits, the floating messages over the driving view, and red signals passed.
#include <algorithm>
#include <string>

#include "level/GamePlayManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Routine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

// How far a message rises, and how long it rises and shows.
constexpr float kMessageRise = 400.0f;
constexpr float kMessageSeconds = 1.5f;

void PutBack(tl::Text& label) {
    if (auto* rect = label.GetComponent<tl::RectTransform>()) rect->SetAnchoredPosition(glm::vec2(0.0f));
}

}  // namespace

void GamePlayManager::SetSpeedLimit(int speedLimit) {
    // Looked up again each time: the label may have been rebuilt since the level started.
    tl::GameObject* label = tl::GameObject::Find("MaxSpeedText");
    _SpeedLimitText = label ? label->GetComponent<tl::Text>() : nullptr;
    if (tl::Text* text = _SpeedLimitText.get()) text->text = std::to_string(speedLimit);
}

void GamePlayManager::SetWarningText(const std::string& str, tl::Color color, int delay) {
    tl::Text* label = _WarningText.get();
    if (label) {
        label->text = str;
        // The new message takes over the label at once, rise and all.
        tl::Tween::Cancel(label->gameObject());
        PutBack(*label);
        OnWarningTextYPosition = label->transform()->position().y;
        tl::Tween::MoveY(label->gameObject(), OnWarningTextYPosition + kMessageRise, kMessageSeconds)
            .setDelay(static_cast<float>(delay))
            .setEase(tl::Ease::Linear);
        label->color = color;
    }
    // Every message clears the label 1.5 s after it was set, even when a newer message
    // has taken its place by then.
    Invoke("disableWaringingText", kMessageSeconds, [this] { disableWaringingText(); });
}

void GamePlayManager::disableWaringingText() {
    tl::Text* label = _WarningText.get();
    if (!label) return;
    label->text.clear();
    PutBack(*label);
}

void GamePlayManager::OnSignalBroke() {
    SetWarningText("Signal broke -100xp", tl::Color::red(), 0);
    mi_XPPoint = std::max(0, mi_XPPoint - 100);
    calculateStarsCountInUpdate();
}

void GamePlayManager::OnSignalBrokeMP() {
    SetWarningText("Signal broke.", tl::Color::red(), 0);
    StartCoroutine(ieRequestToFailLevel());
}

tl::Routine GamePlayManager::ieRequestToFailLevel() { co_await tl::WaitForSeconds{1.0f}; }
