/*
 * Keeps a button pressable only while a label holds a payable coin count. A press checks the same
 * condition again, then leaves the button and the amount with the scoring object before it asks
 * for the video, so the payment finds both in place.
 */
#include "level/DoubleReward.h"

#include <charconv>

#include "core/ServiceEnumerations.h"
#include "level/LevelScoring.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/PluginManager.h"

void DoubleReward::Update() {
    if (auto* button = GetComponent<tl::Button>()) button->interactable = Offerable();
}

std::optional<int> DoubleReward::CoinsOf(const std::string& text) {
    int coins = 0;
    const char* end = text.data() + text.size();
    // The whole text must be the number: "500" gives 500, "500 coins" stops short of the end and
    // gives nothing, and a value too large for an int sets the error.
    const auto [ptr, error] = std::from_chars(text.data(), end, coins);
    if (error != std::errc() || ptr != end || coins <= 0) return std::nullopt;
    return coins;
}

bool DoubleReward::Offerable() const {
    const tl::Text* label = txt_rewadEarnd.get();
    return !(scoring && scoring->doubleRewardPaid) && label && CoinsOf(label->text);
}

void DoubleReward::DoubleUrReward() {
    if (!Offerable()) return;
    if (!scoring || !level) {
        tl::Log::Warning("DoubleReward: no level to pay into");
        return;
    }
    scoring->Btn_Doublereward = gameObject();
    // Offerable has just parsed this text, so the optional holds a value.
    scoring->rewardAmount = *CoinsOf(txt_rewadEarnd->text);
    tl::Log::Line(scoring->rewardAmount, "   Amount converted to int");
    // The watched video's payment (BridgeManager_Velmora) takes the reward from the level,
    // once: the level marks it paid and hides this button.
    if (PluginManager* facade = PluginManager::Instance()) facade->ShowRewardedVideoAd(RewardType_Velmora::DoubleReward);
    else tl::Log::Warning("DoubleReward: no services object to show the video");
}
