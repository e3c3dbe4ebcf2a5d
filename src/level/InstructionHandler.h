#pragma once

#include <array>
#include <map>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/GameEnumerations.h"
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

    // Where the hand sits against the control a step points at, and so which way it points:
    // below it pointing up, above it pointing down, beside it pointing across, or on the
    // foot of a slider pointing up (and sliding up it, for "drag up").
    enum class HandSide { Below, Above, LeftOf, RightOf, OnFoot };
    struct HandTarget {
        std::string control;
        HandSide side = HandSide::Below;
    };
    // The control each step points at (scene content). A step with a target is placed from
    // that control's rectangle on the screen, so the hand lands on it on any screen shape;
    // the positions above serve the steps without one.
    std::map<e_INSTRUCTION_STATE, HandTarget> handTargets;
    // Gap between the hand's tip and its control, in screen pixels at the reference size.
    float handGap = 6.0f;
    // Where the panel sits (anchored from the screen's centre): most hints just below the
    // middle; hints about what lies ahead on the line low down, clear of the horizon.
    glm::vec2 PanelPos{0.0f, -120.0f};
    glm::vec2 LowPanelPos{0.0f, -250.0f};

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
    // Places the hand again when the screen changed shape under a step.
    void LateUpdate() override;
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
    // Places the hand against the step's control; false when the step has none on screen.
    bool PointAtTarget(e_INSTRUCTION_STATE step);
    void PlacePanel(e_INSTRUCTION_STATE step);

    glm::ivec2 placedFor_{0, 0};
    // Where the aimed hand's slide or swipe goes, in screen pixels.
    bool aimed_ = false;
    glm::vec3 slideTo_{0.0f};
    glm::vec3 swipeLeft_{0.0f};
    glm::vec3 swipeRight_{0.0f};
};
