#pragma once

#include <array>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace tl {
class Image;
class RectTransform;
class Text;
}  // namespace tl

// The tutorial's hint panel, on the pointing hand's picture: it draws the current tutorial
// step (GlobalVariables::mInsState, with mInsSubState and mInsTrigger) whenever the level
// controller changes it: the panel with its text and OK button, and the hand placed at the
// control the step is about, pulsing or swiping to show what to do.
class InstructionHandler : public tl::Component {
public:
    // The panel of the level, set when it is created.
    static inline tl::Ref<InstructionHandler> Instance;

    // Where the hand goes for each step: an anchored position from the step's corner of the
    // screen (scene content, so the hand lands on the scene's own controls).
    glm::vec3 AcclerationPos{0.0f};
    glm::vec3 BreakPos{0.0f};
    glm::vec3 CameraPos{0.0f};
    glm::vec3 HornPos{0.0f};
    glm::vec3 NoInstructionPos{0.0f, -2000.0f, 0.0f};
    glm::vec3 SpeedIndicatorPos{0.0f};
    glm::vec3 KMPos{0.0f};
    glm::vec3 TimePos{0.0f};
    glm::vec3 SpeedLimitPos{0.0f};
    glm::vec3 ChangeDirectionPos{0.0f};
    glm::vec3 ReversePos{0.0f};
    // The height the hand slides to and from along the throttle.
    float fDiffInMovementYDirection = 100.0f;

    // Found by name when the scene leaves them unset ("InstructionText", "InsBG", "InsOkButton").
    tl::Ref<tl::Text> _insText;
    tl::Ref<tl::Image> _insTexture;
    tl::Ref<tl::Image> _insOkButton;
    // The hand; the picture on this object unless the scene says otherwise.
    tl::Ref<tl::Image> _insHandTexture;
    // A see-through screen cover shown with the panel (scene-set, optional).
    tl::Ref<tl::Image> _transpTexture;
    tl::Ref<tl::RectTransform> _rectTransform;
    // 0: the pointing hand; 1: the pressing / swiping hand.
    std::array<std::string, 2> _handTexture{"ui/hand_point", "ui/hand_press"};

    std::string AccelrationText;
    std::string BreakText;
    std::string CameraText_freeHandView;
    std::string CameraText_DriverView;
    std::string HornText;
    std::string NoIns;
    std::string SpeedLimiterText;
    std::string SpeedLimiterTriggerText;
    std::string SpeedText;
    std::string XPText;
    std::string ReverseText;
    std::string TimerText;
    std::string DirectionLeftText;
    std::string DirectionRightText;
    std::string SignalBreakText;

    // Where the swipe takes the hand.
    glm::vec3 movePos{0.0f};

    void Awake() override;
    // Draws the current step.
    void ChangeInstructionState();
    // The panel: its background, OK button and screen cover.
    void SetBGVisibility(bool isVisible);

private:
    void ShowOkButton(bool shown);
    void SetHandPicture(int index);
    void PlaceHand(glm::vec2 anchor, const glm::vec3& position);
    void PlaceHand(const glm::vec3& position);
    void SetText(const std::string& text);
    void Pulse();
    void PulseAndSlide();
    void Swipe(float toX);
};
