#pragma once

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/EnumNames.h"

namespace tl {

// Sits on a canvas and decides its scale factor from the screen size.
//
// ScaleWithScreenSize with MatchWidthOrHeight blends, in logarithmic space, the width ratio
// (screen width / reference width) and the height ratio by matchWidthOrHeight: 0 matches the
// width, 1 the height. Expand takes the smaller ratio (the whole reference fits), Shrink the
// larger. ConstantPixelSize uses scaleFactor; ConstantPhysicalSize keeps sizes in
// physical units using the screen's dpi.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    glm::vec2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;
    float referencePixelsPerUnit = 100.0f;
    // ConstantPhysicalSize: the dpi the interface was designed for.
    float defaultSpriteDPI = 96.0f;

    // The factor for a screen of this size; never 0 or negative.
    float ComputeScaleFactor(int screenWidth, int screenHeight, float dpi) const;

private:
    // The last answer and what it was worked out from: every canvas asks every frame, and the
    // blend takes a logarithm and a power.
    struct Asked {
        int width = -1, height = -1;
        float dpi = 0.0f;
        ScaleMode mode = ScaleMode::ConstantPixelSize;
        float scaleFactor = 0.0f;
        glm::vec2 reference{0.0f};
        ScreenMatchMode match = ScreenMatchMode::MatchWidthOrHeight;
        float matchWidthOrHeight = 0.0f;
        float defaultSpriteDPI = 0.0f;
        bool operator==(const Asked&) const = default;
    };
    float Compute(int screenWidth, int screenHeight, float dpi) const;
    mutable Asked asked_;
    mutable float answer_ = 0.0f;
    mutable bool answered_ = false;
};

}  // namespace tl

TL_ENUM_NAMES(tl::CanvasScaler::ScaleMode, {tl::CanvasScaler::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
              {tl::CanvasScaler::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"},
              {tl::CanvasScaler::ScaleMode::ConstantPhysicalSize, "ConstantPhysicalSize"})
TL_ENUM_NAMES(tl::CanvasScaler::ScreenMatchMode,
              {tl::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
              {tl::CanvasScaler::ScreenMatchMode::Expand, "Expand"},
              {tl::CanvasScaler::ScreenMatchMode::Shrink, "Shrink"})
