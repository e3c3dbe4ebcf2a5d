#include "level/LevelScreen.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/GlobalVariables.h"
#include "core/TravelDirection.h"
#include "level/SoundController.h"
#include "localization/LanguageHandler.h"
#include "platform/scene/Component.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/PluginManager.h"
#include "train/PointerHandler.h"
#include "train/TrainMovementScript.h"
#include "widgets/ButtonAnims.h"

namespace {

// How far a message rises, and how long it rises and shows.
constexpr float kMessageRise = 400.0f;
constexpr float kMessageSeconds = 1.5f;

void PutBack(tl::Text& label) {
    if (auto* rect = label.GetComponent<tl::RectTransform>()) rect->SetAnchoredPosition(glm::vec2(0.0f));
}

tl::GameObject* NodeOf(const tl::Ref<ButtonAnims>& popUp) { return popUp ? popUp->gameObject() : nullptr; }

// The pop-ups' buttons that hand over to an outside service, and whether it can act now.
// Any other button (names not listed) is the game's own and always shown.
std::optional<bool> ServiceCanAct(const std::string& button) {
    using R = RewardType_Velmora;
    if (button == "MoreGames") return PluginManager::CanOpenMoreGames();
    if (button == "Share" || button == "Fshare") return PluginManager::CanShare();
    if (button == "DoubleReward") return PluginManager::CanShowRewardedVideo(R::DoubleReward);
    if (button == "RewardVideo") return PluginManager::CanShowRewardedVideo(R::None);
    if (button == "ReverseBtn") return PluginManager::CanShowRewardedVideo(R::WatchToResume);
    return std::nullopt;
}

}  // namespace

void LevelScreen::SetToVisibleLayer(tl::GameObject* node) {
    if (!node) return;
    if (auto* canvas = node->GetComponent<tl::Canvas>()) canvas->SetEnabled(true);
}

void LevelScreen::SetToInVisibleLayer(tl::GameObject* node) {
    if (!node) return;
    if (auto* canvas = node->GetComponent<tl::Canvas>()) canvas->SetEnabled(false);
}

void LevelScreen::Show(const tl::Ref<ButtonAnims>& popUp) {
    HideButtonsThatCannotAct(NodeOf(popUp));
    SetToVisibleLayer(NodeOf(popUp));
}

void LevelScreen::HideButtonsThatCannotAct(tl::GameObject* popUp) {
    if (!popUp) return;
    // A row of buttons (same parent, same height) that loses one is centred again over the
    // ones left, so a hidden button leaves no hole at the row's end. Only moving the row as a
    // whole keeps this the same however often the pop-up is shown.
    struct Row {
        tl::GameObject* parent;
        float y;
        bool lostOne = false;
        float left = 1e9f, right = -1e9f;
        std::vector<tl::RectTransform*> shown;
    };
    std::vector<Row> rows;
    for (tl::Button* button : popUp->GetComponentsInChildren<tl::Button>(true)) {
        tl::GameObject* g = button->gameObject();
        const std::optional<bool> canAct = ServiceCanAct(g->name);
        if (canAct) g->SetActive(*canAct);
        auto* rect = g->GetComponent<tl::RectTransform>();
        tl::Transform* parent = g->transform().parent();
        if (!rect || !parent) continue;
        const float y = rect->anchoredPosition().y;
        auto row = std::find_if(rows.begin(), rows.end(),
                                [&](const Row& r) { return r.parent == parent->gameObject() && std::abs(r.y - y) < 0.5f; });
        if (row == rows.end()) row = rows.insert(rows.end(), Row{parent->gameObject(), y, false, 1e9f, -1e9f, {}});
        if (!g->activeSelf()) {
            row->lostOne = true;
            continue;
        }
        const float x = rect->anchoredPosition().x, half = rect->sizeDelta().x * 0.5f;
        row->left = std::min(row->left, x - half);
        row->right = std::max(row->right, x + half);
        row->shown.push_back(rect);
    }
    for (Row& row : rows) {
        if (!row.lostOne || row.shown.empty()) continue;
        const float shift = -0.5f * (row.left + row.right);
        for (tl::RectTransform* rect : row.shown) rect->SetAnchoredPosition(rect->anchoredPosition() + glm::vec2(shift, 0.0f));
    }
}

void LevelScreen::Hide(const tl::Ref<ButtonAnims>& popUp) { SetToInVisibleLayer(NodeOf(popUp)); }

void LevelScreen::CallAllAnims(const tl::Ref<ButtonAnims>& popUp) {
    if (ButtonAnims* p = popUp.get()) p->CallAllAnims();
}

void LevelScreen::ReverseAll(const tl::Ref<ButtonAnims>& popUp) {
    if (ButtonAnims* p = popUp.get()) p->ReverseAll();
}

void LevelScreen::SetText(const tl::Ref<tl::GameObject>& label, const std::string& text) {
    if (tl::GameObject* o = label.get()) {
        if (auto* t = o->GetComponent<tl::Text>()) t->text = text;
    }
}

void LevelScreen::UpdatedSpeed() {
    TrainMovementScript* train = TrainMovementScript::Instance();
    if (!train) return;
    if (!GlobalVariables::isEndlessMode) {
        if (PointerHandler* pointer = PointerHandler::Instance()) pointer->UpdateToProcess();
    }

    // The running sound changes only when the speed crosses into another band, so a train
    // holding its speed does not restart its sound every frame.
    const int v = static_cast<int>(train->m_fTrainSpeed);
    SoundController* sound = SoundController::Instance();
    if (v >= 50 && !SoundController::goingSpeed) {
        if (sound) sound->TrainFastSound();
        SoundController::goingSpeed = true;
        SoundController::goingSlow = false;
    } else if (v >= 1 && v <= 49 && !SoundController::goingSlow) {
        if (sound) sound->TrainSlowSound();
        SoundController::goingSlow = true;
        SoundController::goingSpeed = false;
        SoundController::crowdSnd = true;
    } else if (v <= 0 && SoundController::crowdSnd) {
        SoundController::crowdSnd = false;
        if (sound) sound->playTrainidle();
        SoundController::goingSlow = false;
        SoundController::goingSpeed = false;
    }

    if (tl::Text* speed = _gSpeed.get()) {
        if (TravelDirection::TrainDirection == 1) {
            speed->text = std::to_string(v);
        } else {
            speed->text = LanguageHandler::Format("R{0}", {std::to_string(v)});
            if (v == 0) TravelDirection::ReverseDone = true;
        }
        speed->color = v > train->m_iSpeedLimiterValue ? _cColorForWaringText : _cColorForNormalText;
    } else if (TravelDirection::TrainDirection != 1 && v == 0) {
        TravelDirection::ReverseDone = true;
    }
    ShowSpeedWarning(v > train->m_iSpeedLimiterValue, train->m_iSpeedLimiterValue);
}

void LevelScreen::ShowSpeedWarning(bool over, int limit) {
    tl::GameObject* panel = _SpeedWarning.get();
    if (!panel) return;
    // Red digits alone are easy to miss: over the limit a banner says so, with the limit
    // (its second line, set when the level is built, says that no XP come meanwhile).
    if (over) {
        const std::string text = LanguageHandler::Format("SLOW DOWN! LIMIT {0}", {std::to_string(limit)});
        if (tl::Text* label = _SpeedWarningText.get(); label && label->text != text) label->text = text;
    }
    if (panel->activeSelf() != over) panel->SetActive(over);
}

void LevelScreen::CheckSoundImage() {
    tl::Image* button = _SoundBtn.get();
    if (!button) return;
    const std::size_t picture = tl::PlayerPrefs::GetInt(GlobalVariables::sSoundsString) == 1 ? 1 : 0;
    if (picture < _SoundImgs.size()) button->sprite = _SoundImgs[picture];
}

void LevelScreen::SetSpeedLimit(int speedLimit) {
    // Looked up again each time: the label may have been rebuilt since the level started.
    tl::GameObject* label = tl::GameObject::Find("MaxSpeedText");
    _SpeedLimitText = label ? label->GetComponent<tl::Text>() : nullptr;
    if (tl::Text* text = _SpeedLimitText.get()) text->text = std::to_string(speedLimit);
}

void LevelScreen::SetWarningText(const std::string& str, tl::Color color, int delay) {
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
    host_.Invoke("disableWaringingText", kMessageSeconds, [this] { disableWaringingText(); });
}

void LevelScreen::disableWaringingText() {
    tl::Text* label = _WarningText.get();
    if (!label) return;
    label->text.clear();
    PutBack(*label);
}
