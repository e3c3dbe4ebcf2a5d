#pragma once

#include <deque>
#include <optional>
#include <string>

namespace tl {

// Toasts as a phone shows them: one at a time at the bottom of the screen, each for a short
// or a long while by the length of its text, the next one as soon as the last has gone. Time
// is the caller's (the companion feeds it real, unscaled seconds, so a paused game still sees
// its toasts go).
class ToastQueue {
public:
    // How long a toast stays: a short text is read at a glance, a long one needs longer.
    static constexpr float kShortSeconds = 2.0f;
    static constexpr float kLongSeconds = 3.5f;
    // Texts longer than this many characters (bytes) get the long time.
    static constexpr std::size_t kShortTextLimit = 40;

    static float SecondsFor(const std::string& text) { return text.size() > kShortTextLimit ? kLongSeconds : kShortSeconds; }

    // Queues a toast; an empty text is not shown.
    void Push(const std::string& text);
    // Lets `seconds` pass: the shown toast ages, and when it has had its time the next takes
    // its place (a long step may pass over several).
    void Advance(float seconds);

    // The toast on screen, if any.
    const std::optional<std::string>& shown() const { return shown_; }
    // Seconds the shown toast has left.
    float remaining() const { return remaining_; }
    std::size_t waiting() const { return waiting_.size(); }
    void Clear();

private:
    void ShowNext();

    std::deque<std::string> waiting_;
    std::optional<std::string> shown_;
    float remaining_ = 0.0f;
};

}  // namespace tl
