#pragma once

#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/EnumNames.h"
#include "platform/ui/Rect.h"

namespace tl {

class Graphic;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of an interface. A canvas is shown and hidden by enabling its component: a
// disabled canvas neither draws nor receives pointer events, and its objects stay active.
//
// A screen-space canvas (overlay or camera) covers the screen: its object sits at the
// screen's centre in pixels and is scaled by its CanvasScaler's factor, so its rectangle is
// the screen size divided by that factor and world units below it are screen pixels. Camera
// canvases are laid out and hit-tested like overlay ones; the renderer may draw them at
// planeDistance in front of the camera. World-space canvases keep their own transform and
// size; they are drawn in the scene and do not receive pointer events.
//
// Drawing and hit-testing order: world, then camera, then overlay canvases; within each, by
// sortingOrder, then by creation; within a canvas, in hierarchy order (a later sibling draws
// over an earlier one and a child over its parent). A canvas placed under another canvas
// belongs to it unless it sets overrideSorting, in which case it is ordered on its own.
class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;
    float planeDistance = 100.0f;

    // The scale applied from the canvas scaler (1 without one).
    float scaleFactor() const { return scaleFactor_; }
    // True when no canvas sits above this one.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // True when this canvas is ordered by itself (a root, or a nested canvas overriding sorting).
    bool isSortingCanvas() const;
    // The canvas this one is ordered with (itself when it sorts on its own).
    Canvas* sortingCanvas() const;
    // Enabled, active, and every canvas above it enabled.
    bool IsShown() const;

    // A drawn graphic with its world matrix and its rectangle (in its own space, relative to
    // its pivot), worked out in one walk down the hierarchy.
    struct DrawItem {
        Graphic* graphic = nullptr;
        glm::mat4 world{1.0f};
        Rect rect;
        glm::mat4 inverseWorld{1.0f};  // the inverse of world, which hit tests need
    };

    // This sorting canvas's drawn graphics, back to front, without those of nested canvases
    // that sort on their own.
    void CollectGraphics(std::vector<Graphic*>& out) const;

    // Every live canvas, in creation order.
    static const std::vector<Canvas*>& all();
    // The shown sorting canvases, back to front (world, camera, overlay; then sortingOrder).
    static std::vector<Canvas*> DrawOrder();
    // Every drawn graphic of the screen-space canvases, back to front: the order the
    // renderer draws them and the reverse of the order pointer hits are tested in.
    static std::vector<Graphic*> ScreenGraphics();
    // The same graphics as draw items, kept from one call to the next while nothing they
    // depend on has changed (the interface mostly stands still, and every drawn frame and every
    // frame a finger is down asks for them). A list handed out is never changed: holding the
    // pointer keeps a snapshot.
    static std::shared_ptr<const std::vector<DrawItem>> ScreenItems();
    // Fits every screen-space canvas to the current screen size and scaler settings. Runs at
    // the start of every frame; the renderer may call it again before drawing.
    static void ForceUpdateCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Fit();
    // The canvases on this object and above it, worked out again only when the scene's
    // structure changed (Engine::structureVersion): every frame asks which canvases are roots.
    void KnowSurroundings() const;

    mutable std::uint64_t knownAt_ = 0;
    mutable std::vector<Canvas*> own_;    // every canvas on this object, this one included
    mutable std::vector<Canvas*> above_;  // the canvases of its ancestors, nearest first
    mutable Canvas* top_ = nullptr;       // the first canvas of the farthest ancestor with one

    float scaleFactor_ = 1.0f;
    int fittedWidth_ = -1;
    int fittedHeight_ = -1;
    float fittedScale_ = -1.0f;
    RenderMode fittedMode_ = RenderMode::WorldSpace;
    std::size_t order_ = 0;
};

}  // namespace tl

TL_ENUM_NAMES(tl::RenderMode, {tl::RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
              {tl::RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"}, {tl::RenderMode::WorldSpace, "WorldSpace"})
