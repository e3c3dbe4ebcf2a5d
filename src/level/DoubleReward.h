#pragma once

#include <optional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class LevelScoring;
namespace tl {
class Text;
}

// The double-reward button of the level-complete pop-up: after a rewarded video watched to the
// end, the coins the level just paid are paid once more. Once per completion: the button can
// be pressed only while the pop-up shows a whole number of coins and the level has not paid it
// yet (LevelScoring::TakeDoubleReward marks it paid as the coins go in and hides the button).
class DoubleReward : public tl::Component {
public:
    // The pop-up's coin label, which the button reads.
    tl::Ref<tl::Text> txt_rewadEarnd;
    // The level's scoring, which keeps the reward and the button, and the component that owns
    // it (the level controller): the reward is paid only while that one lives.
    LevelScoring* scoring = nullptr;
    tl::Ref<tl::Component> level;

    // The button (through the level's dispatcher).
    void DoubleUrReward();
    // Whether the button can be pressed now.
    bool Offerable() const;
    // The coins a label's text stands for: a whole number above 0, else nothing (a label not
    // yet filled in, or damaged, offers no double reward).
    static std::optional<int> CoinsOf(const std::string& text);

    void Update() override;
};
