#pragma once

#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/ui/Color.h"

class ButtonAnims;
namespace tl {
class Component;
class Image;
class Text;
}  // namespace tl

// The level's screen: the head-up display, the canvases and pop-ups, the floating message over
// the driving view, the speedometer and speed-limit labels, the sound button and the weather
// effects. The level controller finds these objects by name when the level starts; every use
// tests for a missing one.
class LevelScreen {
public:
    explicit LevelScreen(tl::Component& host) : host_(host) {}

    // Cleared when the fail pop-up or the exit pop-up closes.
    static inline bool InPlayArea = false;

    // Speedometer, floating message and speed-limit labels.
    tl::Ref<tl::Text> _gSpeed;
    tl::Ref<tl::Text> _WarningText;
    tl::Ref<tl::Text> _SpeedLimitText;
    // The banner shown while the train runs over the speed limit, and its text (optional).
    tl::Ref<tl::GameObject> _SpeedWarning;
    tl::Ref<tl::Text> _SpeedWarningText;
    // Hint shown while the train backs away from a crash (optional).
    tl::Ref<tl::Text> crashResetAlertText;
    // The sound button's pictures (set when the level scene is built): 0 while sound plays,
    // 1 while it is muted.
    std::vector<std::string> _SoundImgs;
    tl::Ref<tl::Image> _SoundBtn;
    // Speedometer colours within and above the speed limit.
    tl::Color _cColorForNormalText = tl::Color::white();
    tl::Color _cColorForWaringText = tl::Color::red();
    // Height of the floating message when the current message started.
    float OnWarningTextYPosition = 0.0f;
    // Weather effects, switched by zones along the line.
    tl::Ref<tl::GameObject> SnowEffect;
    tl::Ref<tl::GameObject> RainEffect;
    // Canvas nodes: driving controls, door buttons, head-up display.
    tl::Ref<tl::GameObject> _GamePlayUI;
    tl::Ref<tl::GameObject> _CatchTrainUI;
    tl::Ref<tl::GameObject> _HUDUI;
    // Pop-ups.
    tl::Ref<ButtonAnims> _LevelComplete;
    tl::Ref<ButtonAnims> _LevelFailed;
    tl::Ref<ButtonAnims> _LevelCrashed;
    tl::Ref<ButtonAnims> _Pause;
    tl::Ref<ButtonAnims> _ExitPopUp;
    tl::Ref<ButtonAnims> _RatePopUp;
    tl::Ref<ButtonAnims> _SharePopUp;
    // Level-complete pop-up parts.
    tl::Ref<tl::GameObject> _LC_S1;
    tl::Ref<tl::GameObject> _LC_S2;
    tl::Ref<tl::GameObject> _LC_S3;
    tl::Ref<tl::GameObject> _LC_Rewards;
    tl::Ref<tl::GameObject> _LC_XP;
    tl::Ref<tl::GameObject> _LC_XP1;
    tl::Ref<tl::GameObject> _LC_XP2;
    tl::Ref<tl::GameObject> _LC_XP3;
    tl::Ref<tl::GameObject> _LC_LevelNo;
    // Level-failed pop-up parts.
    tl::Ref<tl::GameObject> _LF_Coins;
    tl::Ref<tl::GameObject> _LF_Distance;
    tl::Ref<tl::GameObject> _LF_TotalCoins;

    // Shows / hides a canvas by enabling its canvas component; its objects stay active.
    static void SetToVisibleLayer(tl::GameObject* node);
    static void SetToInVisibleLayer(tl::GameObject* node);
    // The same for a pop-up's node. Showing one first hides each of its buttons whose outside
    // service (store pages, sharing, videos) cannot act, and brings back those that can.
    static void Show(const tl::Ref<ButtonAnims>& popUp);
    static void HideButtonsThatCannotAct(tl::GameObject* popUp);
    static void Hide(const tl::Ref<ButtonAnims>& popUp);
    // A pop-up's entry animations, and the same backwards.
    static void CallAllAnims(const tl::Ref<ButtonAnims>& popUp);
    static void ReverseAll(const tl::Ref<ButtonAnims>& popUp);
    // Sets a label's text, when the object is there and is a label.
    static void SetText(const tl::Ref<tl::GameObject>& label, const std::string& text);

    // Every frame: the progress marker, the running sound (its band kept in SoundController's
    // flags), the speedometer, and the moment a
    // train running backwards has come to rest.
    void UpdatedSpeed();
    void CheckSoundImage();
    // Shows or hides the over-the-limit banner.
    void ShowSpeedWarning(bool over, int limit);
    // Shows a new speed limit on the driving screen.
    void SetSpeedLimit(int speedLimit);
    // Floats a message up the driving screen; `delay` whole seconds before it rises.
    void SetWarningText(const std::string& str, tl::Color color, int delay);
    void disableWaringingText();

private:
    tl::Component& host_;
};
