#pragma once

#include <functional>

// One screen's entry on the back-action stack: put on when the screen opens (once, however
// often it is asked) and taken off when it closes, so the back key closes that screen.
class BackKeyEntry {
public:
    void Push(std::function<void()> action);
    void Pop();
    bool pushed() const { return pushed_; }

private:
    bool pushed_ = false;
};
