/*
 * Turns injected device events into input state that holds still for a whole frame. The Inject
 * calls queue events; BeginFrame, reached from the engine hook or from the first query of a frame,
 * ages the previous frame's state and runs the queue through FrameApplier. Events held back there
 * return to the front of the queue for the next frame. The left mouse button is kept as a touch
 * with its own finger id, so queries for button 0 answer for fingers and mouse alike. The mutex
 * guards only the queue, not the state that queries read.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <set>
#include <utility>

#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"

namespace tl {
namespace {

// Which fields count depends on kind. For Scroll, position carries the wheel movement rather than
// a place.
struct QueuedEvent {
    enum class Kind { Touch, MouseMove, MouseButton, Scroll, Key, ReleaseAll } kind;
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};
    int button = 0;
    bool down = false;
    KeyCode key = KeyCode::None;
};

// Index 0 of the three button arrays stays false, because the left button lives in touches. The
// plain arrays hold what is down now; the Down and Up arrays hold changes of the current frame.
struct InputState {
    std::mutex queueLock;
    std::vector<QueuedEvent> queue;

    std::int64_t frame = -1;      // the frame whose events are applied
    std::int64_t hookFrame = -1;  // the frame the engine's hook last ran in
    std::vector<Touch> touches;
    glm::vec2 mousePosition{0.0f};
    bool mousePresent = false;
    // Whether any finger was down after this frame's events and after the previous frame's.
    // Presses and releases of button 0 come from comparing the two.
    bool pointerPressed = false;
    bool pointerPressedBefore = false;
    std::array<bool, 3> buttons{};
    std::array<bool, 3> buttonDown{};
    std::array<bool, 3> buttonUp{};
    glm::vec2 scroll{0.0f};
    std::array<bool, kKeyCodeCount> keys{};
    std::array<bool, kKeyCodeCount> keyDown{};
    std::array<bool, kKeyCodeCount> keyUp{};
    bool installed = false;
    std::function<bool()> backKeyHolder;
};

InputState& S() {
    static InputState* s = new InputState();  // lives for the whole process, like the engine
    return *s;
}

// Leaves the queue, the mouse position and mousePresent alone: after an engine reset the mouse is
// still where it was, and waiting events still apply.
void ClearFrameState(InputState& s) {
    s.touches.clear();
    s.pointerPressed = s.pointerPressedBefore = false;
    s.buttons.fill(false);
    s.buttonDown.fill(false);
    s.buttonUp.fill(false);
    s.scroll = glm::vec2(0.0f);
    s.keys.fill(false);
    s.keyDown.fill(false);
    s.keyUp.fill(false);
}

void Enqueue(QueuedEvent e) {
    // The first injected event also sets up the frame hook.
    Input::Install();
    InputState& s = S();
    std::lock_guard<std::mutex> lock(s.queueLock);
    s.queue.push_back(e);
}

// Guards the indexing of the key arrays; value 0 does not count as a key.
bool ValidKey(KeyCode k) { return static_cast<int>(k) > 0 && static_cast<int>(k) < kKeyCodeCount; }

// Applies one frame's events. Anything that would undo a change already made this frame (a
// finger lifting in the frame it came down, a key released in the frame it was pressed) is
// held back for the next frame, so every press is seen by code that polls once per frame.
class FrameApplier {
public:
    explicit FrameApplier(InputState& s) : s_(s) {}

    void Apply(const QueuedEvent& e) {
        switch (e.kind) {
            case QueuedEvent::Kind::Touch: ApplyTouch(e, e.id, e.phase, e.position); break;
            case QueuedEvent::Kind::MouseMove:
                s_.mousePosition = e.position;
                s_.mousePresent = true;
                // A move drags the mouse finger only while the left button is down; otherwise it
                // just updates the pointer position.
                if (Find(Input::kMouseFingerId)) ApplyTouch(e, Input::kMouseFingerId, TouchPhase::Moved, e.position);
                break;
            case QueuedEvent::Kind::MouseButton:
                if (e.button == 0) {
                    // Checked before the position is stored, so a held-back click does not move
                    // the pointer until it is applied.
                    if (lockedFingers_.count(Input::kMouseFingerId)) {
                        deferred_.push_back(e);
                        return;
                    }
                    s_.mousePosition = e.position;
                    s_.mousePresent = true;
                    ApplyTouch(e, Input::kMouseFingerId, e.down ? TouchPhase::Began : TouchPhase::Ended, e.position);
                } else if (e.button == 1 || e.button == 2) {
                    ApplyButton(e);
                }
                break;
            case QueuedEvent::Kind::Scroll: s_.scroll += e.position; break;
            case QueuedEvent::Kind::Key: ApplyKey(e); break;
            case QueuedEvent::Kind::ReleaseAll: ReleaseAll(e); break;
        }
    }

    // Empties the held-back list, so it is called once, after the last Apply.
    std::vector<QueuedEvent> TakeDeferred() { return std::move(deferred_); }

private:
    // Finished touches stay in the list for the rest of their frame but are not found, so a mouse
    // move after the release does not drag the lifted finger.
    Touch* Find(int id) {
        for (Touch& t : s_.touches) {
            if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
        }
        return nullptr;
    }

    // Coming down or lifting locks the finger for the frame, and all its later events then wait in
    // order. If Began, Moved and Ended arrive together, the first frame shows Began, and the
    // second applies the move and the lift together, ending with phase Ended and the movement in
    // deltaPosition. Moves do not lock, so several merge into one frame.
    void ApplyTouch(const QueuedEvent& original, int id, TouchPhase phase, glm::vec2 pos) {
        if (lockedFingers_.count(id)) {
            QueuedEvent e = original;
            if (original.kind != QueuedEvent::Kind::Touch && original.kind != QueuedEvent::Kind::MouseButton &&
                original.kind != QueuedEvent::Kind::MouseMove) {
                e.kind = QueuedEvent::Kind::Touch;
                e.id = id;
                e.phase = phase;
                e.position = pos;
            }
            deferred_.push_back(e);
            return;
        }
        Touch* t = Find(id);
        const bool ending = phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
        if (!t) {
            // Lifting an unknown finger is ignored, while any other phase for one, even Moved,
            // counts as its coming down.
            if (ending) return;
            Touch n;
            n.fingerId = id;
            n.phase = TouchPhase::Began;
            n.position = n.rawPosition = pos;
            s_.touches.push_back(n);
            lockedFingers_.insert(id);
            return;
        }
        // Movement adds up over the frame: from 10 to 13 to 18 gives a delta of 8. rawPosition
        // stays where the finger came down.
        t->deltaPosition += pos - t->position;
        t->position = pos;
        if (ending) {
            t->phase = phase;
            lockedFingers_.insert(id);
        } else if (phase == TouchPhase::Moved || phase == TouchPhase::Began) {
            // An event that does not change the position leaves the finger Stationary.
            if (t->phase == TouchPhase::Stationary && t->deltaPosition != glm::vec2(0.0f)) t->phase = TouchPhase::Moved;
        }
    }

    void ApplyButton(const QueuedEvent& e) {
        const auto b = static_cast<std::size_t>(e.button);
        s_.mousePosition = e.position;
        s_.mousePresent = true;
        // Only the first change of a button applies in a frame; a click that arrives whole is
        // pressed in one frame and released in the next.
        if (lockedButtons_[b]) {
            deferred_.push_back(e);
            return;
        }
        // A repeated state is no change, so it sets no Down or Up flag and does not lock the
        // button.
        if (e.down == s_.buttons[b]) return;
        s_.buttons[b] = e.down;
        (e.down ? s_.buttonDown : s_.buttonUp)[b] = true;
        lockedButtons_[b] = true;
    }

    void ApplyKey(const QueuedEvent& e) {
        if (!ValidKey(e.key)) return;
        const auto k = static_cast<std::size_t>(e.key);
        if (lockedKeys_[k]) {
            deferred_.push_back(e);
            return;
        }
        if (e.down == s_.keys[k]) return;  // auto-repeat, or a release of a key not held
        s_.keys[k] = e.down;
        (e.down ? s_.keyDown : s_.keyUp)[k] = true;
        lockedKeys_[k] = true;
    }

    // Fingers end as Canceled, not Ended, so an interruption can be told from a real lift. Keys
    // and buttons go through the normal release path, which makes those pressed in this frame
    // wait.
    void ReleaseAll(const QueuedEvent& e) {
        for (Touch& t : s_.touches) {
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
            // A finger still down but locked came down in this frame. Its cancel waits so that
            // Began is seen first.
            if (lockedFingers_.count(t.fingerId)) {
                QueuedEvent c;
                c.kind = QueuedEvent::Kind::Touch;
                c.id = t.fingerId;
                c.phase = TouchPhase::Canceled;
                c.position = t.position;
                deferred_.push_back(c);
            } else {
                t.phase = TouchPhase::Canceled;
                lockedFingers_.insert(t.fingerId);
            }
        }
        for (int k = 1; k < kKeyCodeCount; ++k) {
            if (!s_.keys[static_cast<std::size_t>(k)]) continue;
            QueuedEvent up;
            up.kind = QueuedEvent::Kind::Key;
            up.key = static_cast<KeyCode>(k);
            up.down = false;
            ApplyKey(up);
        }
        // Starts at 1 because the left button was cancelled with the fingers above.
        for (int b = 1; b < 3; ++b) {
            if (!s_.buttons[static_cast<std::size_t>(b)]) continue;
            QueuedEvent up;
            up.kind = QueuedEvent::Kind::MouseButton;
            up.button = b;
            up.down = false;
            up.position = s_.mousePosition;
            ApplyButton(up);
        }
    }

    InputState& s_;
    // What already changed in this frame. BeginFrame creates a new applier each time, so the locks
    // last one frame.
    std::set<int> lockedFingers_;
    std::array<bool, 3> lockedButtons_{};
    std::array<bool, kKeyCodeCount> lockedKeys_{};
    std::vector<QueuedEvent> deferred_;
};

}  // namespace

void Input::Install() {
    InputState& s = S();
    // Keeps the hook from being added twice, which would make its second run in a frame look like
    // an engine reset.
    if (s.installed) return;
    s.installed = true;
    Engine::Get().AddHook(Engine::Phase::Input, [] {
        InputState& st = S();
        const std::int64_t now = Time::frameCount();
        // The hook runs once per frame and every frame has a new number: a number seen before
        // means the engine was reset, and the fingers and keys of the old world are gone.
        if (now <= st.hookFrame) {
            ClearFrameState(st);
            // Makes BeginFrame below process this frame even if its number equals the last one
            // applied.
            st.frame = -1;
        }
        st.hookFrame = now;
        Input::BeginFrame();
    });
}

void Input::BeginFrame() {
    InputState& s = S();
    const std::int64_t now = Time::frameCount();
    // Later calls in the same frame stop here, so events injected meanwhile wait and every query
    // in the frame sees the same state.
    if (now == s.frame) return;
    if (now < s.frame) {
        // Read before the first frame after an engine reset: a fresh start.
        ClearFrameState(s);
        // Otherwise the next hook would compare with the old, higher number, take it for another
        // reset and clear what is applied here.
        s.hookFrame = now;
    }
    s.frame = now;

    // Last frame's lifted fingers are gone; the others rest until an event moves them.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    // Changes last one frame; the held states in buttons and keys carry over.
    s.buttonDown.fill(false);
    s.buttonUp.fill(false);
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.scroll = glm::vec2(0.0f);

    std::vector<QueuedEvent> events;
    {
        std::lock_guard<std::mutex> lock(s.queueLock);
        // Taking the whole queue at once keeps the lock short. Events that arrive during
        // processing go into the emptied queue.
        events.swap(s.queue);
    }
    FrameApplier applier(s);
    for (const QueuedEvent& e : events) applier.Apply(e);
    std::vector<QueuedEvent> later = applier.TakeDeferred();
    if (!later.empty()) {
        std::lock_guard<std::mutex> lock(s.queueLock);
        // Held-back events are older than those queued meanwhile and must go first, or a release
        // could overtake its press.
        later.insert(later.end(), s.queue.begin(), s.queue.end());
        s.queue.swap(later);
    }

    // Taken after all events are applied. Lifting one of two fingers leaves this true, so it is
    // not a release of button 0.
    s.pointerPressedBefore = s.pointerPressed;
    s.pointerPressed = std::any_of(s.touches.begin(), s.touches.end(), [](const Touch& t) {
        return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    });
}

// Unlike the clearing after an engine reset, this also drops waiting events and forgets the mouse.
// The hook stays installed and the back key holder stays set.
void Input::Reset() {
    InputState& s = S();
    {
        std::lock_guard<std::mutex> lock(s.queueLock);
        s.queue.clear();
    }
    ClearFrameState(s);
    s.mousePosition = glm::vec2(0.0f);
    s.mousePresent = false;
    s.frame = -1;
    s.hookFrame = -1;
}

int Input::touchCount() {
    BeginFrame();
    return static_cast<int>(S().touches.size());
}

// The reference is to the live list, which the next frame's BeginFrame changes; copy it to keep it
// longer.
const std::vector<Touch>& Input::touches() {
    BeginFrame();
    return S().touches;
}

Touch Input::GetTouch(int index) {
    const auto& t = touches();
    if (index < 0 || index >= static_cast<int>(t.size())) {
        Log::Warning("Input.GetTouch: index " + std::to_string(index) + " is out of range (" +
                     std::to_string(t.size()) + " touches)");
        return Touch{};
    }
    return t[static_cast<std::size_t>(index)];
}

glm::vec2 Input::mousePosition() {
    const auto& t = touches();
    // The touch longest in the list wins over the mouse. A finger lifted in this frame is still
    // listed, so its release position can be read.
    if (!t.empty()) return t.front().position;
    return S().mousePosition;
}

bool Input::GetMouseButton(int button) {
    BeginFrame();
    const InputState& s = S();
    if (button == 0) return s.pointerPressed;
    if (button == 1 || button == 2) return s.buttons[static_cast<std::size_t>(button)];
    return false;
}

bool Input::GetMouseButtonDown(int button) {
    BeginFrame();
    const InputState& s = S();
    // A second finger coming down while the first stays is not a new press.
    if (button == 0) return s.pointerPressed && !s.pointerPressedBefore;
    if (button == 1 || button == 2) return s.buttonDown[static_cast<std::size_t>(button)];
    return false;
}

bool Input::GetMouseButtonUp(int button) {
    BeginFrame();
    const InputState& s = S();
    if (button == 0) return !s.pointerPressed && s.pointerPressedBefore;
    if (button == 1 || button == 2) return s.buttonUp[static_cast<std::size_t>(button)];
    return false;
}

bool Input::mousePresent() {
    BeginFrame();
    return S().mousePresent;
}

glm::vec2 Input::mouseScrollDelta() {
    BeginFrame();
    return S().scroll;
}

bool Input::GetKey(KeyCode key) {
    BeginFrame();
    return ValidKey(key) && S().keys[static_cast<std::size_t>(key)];
}

bool Input::GetKeyDown(KeyCode key) {
    BeginFrame();
    return ValidKey(key) && S().keyDown[static_cast<std::size_t>(key)];
}

// The holder is asked only when the key went down in this frame, and again at each such call. If
// it returns true, the press is hidden here, though GetKeyDown still reports it.
bool Input::BackKeyDown() {
    if (!GetKeyDown(kBackKey)) return false;
    const std::function<bool()>& holder = S().backKeyHolder;
    return !(holder && holder());
}

// Replaces any earlier holder; an empty function removes it.
void Input::HoldBackKey(std::function<bool()> holder) { S().backKeyHolder = std::move(holder); }

bool Input::GetKeyUp(KeyCode key) {
    BeginFrame();
    return ValidKey(key) && S().keyUp[static_cast<std::size_t>(key)];
}

bool Input::anyKey() {
    BeginFrame();
    const InputState& s = S();
    return std::any_of(s.keys.begin(), s.keys.end(), [](bool b) { return b; }) || s.pointerPressed ||
           s.buttons[1] || s.buttons[2];
}

bool Input::anyKeyDown() {
    BeginFrame();
    const InputState& s = S();
    return std::any_of(s.keyDown.begin(), s.keyDown.end(), [](bool b) { return b; }) ||
           (s.pointerPressed && !s.pointerPressedBefore) || s.buttonDown[1] || s.buttonDown[2];
}

void Input::InjectTouch(int fingerId, TouchPhase phase, glm::vec2 position) {
    QueuedEvent e{QueuedEvent::Kind::Touch};
    e.id = fingerId;
    e.phase = phase;
    e.position = position;
    Enqueue(e);
}

void Input::InjectMouseMove(glm::vec2 position) {
    QueuedEvent e{QueuedEvent::Kind::MouseMove};
    e.position = position;
    Enqueue(e);
}

void Input::InjectMouseButton(int button, bool down, glm::vec2 position) {
    QueuedEvent e{QueuedEvent::Kind::MouseButton};
    e.button = button;
    e.down = down;
    e.position = position;
    Enqueue(e);
}

void Input::InjectMouseScroll(glm::vec2 delta) {
    QueuedEvent e{QueuedEvent::Kind::Scroll};
    e.position = delta;
    Enqueue(e);
}

void Input::InjectKey(KeyCode key, bool down) {
    QueuedEvent e{QueuedEvent::Kind::Key};
    e.key = key;
    e.down = down;
    Enqueue(e);
}

// Queued like the other events, so it releases what is down after the events injected before it.
void Input::ReleaseAll() { Enqueue(QueuedEvent{QueuedEvent::Kind::ReleaseAll}); }

}  // namespace tl
