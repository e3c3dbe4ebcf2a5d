#pragma once

#include <string>

namespace tl {

// A component that takes the native companion's answers: the companion addresses each answer
// to a scene object by name, and every receiver on that object gets it.
class NativeMessageReceiver {
public:
    virtual ~NativeMessageReceiver() = default;
    // `method` names the answer ("AlertCallback", ...); `argument` is its one text.
    virtual void OnNativeMessage(const std::string& method, const std::string& argument) = 0;
};

// The way the native companion answers the game: a named message with one text argument for
// the scene object of a given name. The companion may answer from any thread; the messages
// wait in a queue and are handed out on the game thread at the start of the next frame, in
// the order they were sent.
class NativeMessages {
public:
    // Any thread.
    static void Send(const std::string& objectName, const std::string& method, const std::string& argument);
    // Game thread: adds the delivery to the start of every frame (once; later calls do nothing).
    static void Install();
    // Game thread: hands out every queued message (the frame's input phase does this).
    static void Deliver();
    // Forgets the queued messages (tests).
    static void Reset();
};

}  // namespace tl
