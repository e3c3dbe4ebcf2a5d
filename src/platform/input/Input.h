#pragma once

#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

namespace tl {

// Touches, the pointer and keys, as the game reads them during a frame.
//
// Everything that produces input (the SDL window, the automation driver, tests) injects
// events with the Inject* calls; they are queued (from any thread) and applied at the start
// of the next frame, before any component runs, so a frame sees one consistent state.
// Positions are screen pixels from the bottom-left corner, y up (the window flips SDL's
// top-left coordinates).
//
// The left mouse button acts as a finger with id kMouseFingerId, so touch code works with a
// mouse. The other way round, the pointer (mousePosition, GetMouseButton(0)) follows the first
// finger on the screen, so pointer code works on a phone.
//
// A finger that comes down and lifts within one frame is still seen: Began in one frame and
// Ended in the next. The same holds for a key pressed and released within one frame.
class Input {
public:
    static constexpr int kMouseFingerId = -1;

    // ---- reading ------------------------------------------------------------------------
    static int touchCount();
    // The touch at `index` (0 .. touchCount-1) in the order the fingers came down. An index
    // out of range answers a default touch and logs the mistake.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool touchSupported() { return true; }
    static bool multiTouchEnabled() { return true; }

    // The primary pointer: the first finger while any is down, else the mouse.
    static glm::vec2 mousePosition();
    // 0 = left (or any finger), 1 = right, 2 = middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec2 mouseScrollDelta();
    // Whether a mouse has reported anything yet (a phone, or a headless run, has none).
    static bool mousePresent();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();
    // The phone's back key went down this frame and no screen holds it (below).
    static bool BackKeyDown();
    // A screen over everything (a full-screen ad) takes the back key for itself: while
    // `holder` answers true, BackKeyDown() answers false, and the holder reads the key with
    // GetKeyDown(kBackKey). One holder at a time; an empty one releases the key. Kept
    // through Reset.
    static void HoldBackKey(std::function<bool()> holder);

    // ---- feeding --------------------------------------------------------------------------
    // A finger event. Began for a finger already down moves it; Moved or Stationary for an
    // unknown finger puts it down; Ended or Canceled for an unknown finger is ignored.
    static void InjectTouch(int fingerId, TouchPhase phase, glm::vec2 position);
    static void InjectMouseMove(glm::vec2 position);
    static void InjectMouseButton(int button, bool down, glm::vec2 position);
    static void InjectMouseScroll(glm::vec2 delta);
    static void InjectKey(KeyCode key, bool down);
    // The window lost focus or the app paused: every finger is canceled and every key and
    // button released.
    static void ReleaseAll();

    // Applies the queued events for the current frame. The engine's input hook calls it at the
    // start of every frame; calling it again in the same frame does nothing.
    static void BeginFrame();
    // Adds the input hook to the engine (done automatically by the first injection and by the
    // interface's event system).
    static void Install();
    // Forgets every finger, key and queued event (tests).
    static void Reset();
};

}  // namespace tl
