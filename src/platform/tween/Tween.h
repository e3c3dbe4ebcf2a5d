#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/tween/TweenHandle.h"
#include "platform/ui/Color.h"

namespace tl {

class GameObject;

// Tweens: a property of an object moved from its current value to a target over a time,
// along an ease curve, after an optional delay, once or in loops.
//
// Tweens advance at the start of every frame (before any Update) by the frame's scaled time,
// or unscaled time with setIgnoreTimeScale, so they stall while the time scale is 0 unless
// told otherwise. A tween created during frame N first moves in frame N+1, and its last pass
// ends exactly when its delay plus its time have passed: a 0.5 s tween started at time T shows
// its target value from the first frame at or after T + 0.5. The start value is read when the
// delay is over (or given with setFrom). A tween whose object is destroyed ends silently.
// Several tweens may run on one object; tweens of one axis (MoveX) leave the other axes free.
class Tween {
public:
    // World position.
    static TweenHandle Move(GameObject* target, const glm::vec3& to, float seconds);
    static TweenHandle MoveX(GameObject* target, float to, float seconds);
    static TweenHandle MoveY(GameObject* target, float to, float seconds);
    static TweenHandle MoveZ(GameObject* target, float to, float seconds);
    // Local position.
    static TweenHandle MoveLocal(GameObject* target, const glm::vec3& to, float seconds);
    static TweenHandle MoveLocalX(GameObject* target, float to, float seconds);
    static TweenHandle MoveLocalY(GameObject* target, float to, float seconds);
    static TweenHandle MoveLocalZ(GameObject* target, float to, float seconds);
    // Anchored position of an interface element (its RectTransform).
    static TweenHandle MoveAnchored(GameObject* target, const glm::vec2& to, float seconds);
    // Rotation to the given Euler angles (degrees), along the shortest turn.
    static TweenHandle Rotate(GameObject* target, const glm::vec3& eulerTo, float seconds);
    static TweenHandle RotateLocal(GameObject* target, const glm::vec3& eulerTo, float seconds);
    // A turn of `degrees` about a world axis through the object's position (any size of turn).
    static TweenHandle RotateAround(GameObject* target, const glm::vec3& axis, float degrees, float seconds);
    // Local scale.
    static TweenHandle Scale(GameObject* target, const glm::vec3& to, float seconds);
    static TweenHandle ScaleX(GameObject* target, float to, float seconds);
    static TweenHandle ScaleY(GameObject* target, float to, float seconds);
    static TweenHandle ScaleZ(GameObject* target, float to, float seconds);
    // Colour and alpha of the object's image or label (or 3D label, or whatever a renderer
    // registered with AddColorTarget).
    static TweenHandle ColorTo(GameObject* target, const Color& to, float seconds);
    static TweenHandle Alpha(GameObject* target, float to, float seconds);
    // Plain values handed to setOnUpdate / setOnUpdateVector / setOnUpdateColor. `owner` (may
    // be nullptr) ties the tween to an object: it ends with it and Cancel(owner) stops it.
    static TweenHandle Value(GameObject* owner, float from, float to, float seconds);
    static TweenHandle Value(GameObject* owner, const glm::vec3& from, const glm::vec3& to, float seconds);
    static TweenHandle Value(GameObject* owner, const Color& from, const Color& to, float seconds);
    // Along a smooth curve through the points (world or local), at even speed along the curve;
    // starts at the first point and ends exactly on the last. With setOrientToPath the object
    // faces along the curve.
    static TweenHandle MovePath(GameObject* target, std::vector<glm::vec3> points, float seconds);
    static TweenHandle MoveLocalPath(GameObject* target, std::vector<glm::vec3> points, float seconds);

    // Stops every tween of an object (its own and value tweens it owns). With
    // callOnComplete, their completion callbacks run.
    static void Cancel(GameObject* target, bool callOnComplete = false);
    static void CancelAll();
    static bool IsTweening(const GameObject* target);
    static std::size_t runningCount();

    // Lets tweens reach colours the interface does not know (a material's colour): the
    // getter answers the object's colour or nothing; the setter answers whether it applied.
    using ColorGetter = std::function<std::optional<Color>(GameObject*)>;
    using ColorSetter = std::function<bool(GameObject*, const Color&)>;
    static void AddColorTarget(ColorGetter get, ColorSetter set);

    // Advances every tween; the engine's input hook calls it once per frame.
    static void Update();
    // Adds the hook (the first tween does it).
    static void Install();
    // Drops every tween (tests).
    static void Reset();
};

}  // namespace tl
