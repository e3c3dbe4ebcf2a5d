/*
 * Shows queued toasts one after another, with ShowNext as the only step that moves a waiting text
 * on screen and sets its time.
 */
#include "platform/sdk/ToastQueue.h"

namespace tl {

void ToastQueue::Push(const std::string& text) {
    if (text.empty()) return;
    waiting_.push_back(text);
    if (!shown_) ShowNext();
}

void ToastQueue::Advance(float seconds) {
    // Leftover time carries over: 3 seconds against a 2-second toast and then a 3.5-second one
    // leaves the second with 2.5.
    while (shown_ && seconds > 0.0f) {
        if (seconds < remaining_) {
            remaining_ -= seconds;
            return;
        }
        seconds -= remaining_;
        ShowNext();
    }
}

void ToastQueue::ShowNext() {
    shown_.reset();
    remaining_ = 0.0f;
    if (waiting_.empty()) return;
    shown_ = std::move(waiting_.front());
    waiting_.pop_front();
    remaining_ = SecondsFor(*shown_);
}

void ToastQueue::Clear() {
    waiting_.clear();
    shown_.reset();
    remaining_ = 0.0f;
}

}  // namespace tl
