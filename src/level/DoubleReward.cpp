#include "level/DoubleReward.h"

#include <charconv>

#include "core/ServiceEnumerations.h"
#include "level/LevelScoring.h"
#include "localization/LanguageHandler.h"
#include "platform/scene/EnumNames.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/sdk/RewardedVideo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/ProgressLinks.h"

void DoubleReward::Update() {
    if (auto* button = GetComponent<tl::Button>()) button->interactable = Offerable();
}

std::optional<int> DoubleReward::CoinsOf(const std::string& text) {
    int coins = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, coins);
    if (error != std::errc() || ptr != end || coins <= 0) return std::nullopt;
    return coins;
}

bool DoubleReward::Offerable() const {
    const tl::Text* label = txt_rewadEarnd.get();
    return !paid && !videoPending && label && CoinsOf(label->text);
}

void DoubleReward::DoubleUrReward() {
    // Two presses in one frame, or a press while the video plays, ask for nothing more.
    if (!Offerable()) return;
    if (!scoring || !level) {
        tl::Log::Warning("DoubleReward: no level to pay into");
        return;
    }
    scoring->Btn_Doublereward = gameObject();
    scoring->rewardAmount = *CoinsOf(txt_rewadEarnd->text);
    tl::Log::Line(scoring->rewardAmount, "   Amount converted to int");
    videoPending = true;
    tl::RewardedVideo::Show(tl::EnumToString(RewardType_Velmora::DoubleReward), this,
                            [self = tl::Ref<DoubleReward>(this)](bool watched) {
                                DoubleReward* live = self.get();
                                if (!live) return;
                                live->videoPending = false;
                                if (!watched || live->paid || !live->level) return;
                                live->paid = true;
                                LevelScoring& scoring = *live->scoring;
                                if (tl::GameObject* button = scoring.Btn_Doublereward.get()) button->SetActive(false);
                                LevelScoring::AddToCoinBalance(scoring.rewardAmount);
                                ProgressLinks::Toast(LanguageHandler::GetCurrentLanguageText("Double Reward added"));
                            });
}
