#pragma once

namespace tl {

// Runs with a fixed frame time (headless, offscreen) can play frames far faster than real
// time. While a web request is out, such a run must not let its clock race ahead of the
// world outside, or every request would seem to take no time at all or to time out at once.
// So from the moment a request goes out until no answer is awaited, each frame ends no
// earlier than the real time its clock has reached. A windowed run never waits here: its
// clock follows real time already.
class NetworkPacing {
public:
    // Runs with a fixed frame time switch it on; nothing waits otherwise.
    static void Enable(bool enable);
    // A request went out / its answer was handed to the game.
    static void RequestStarted();
    static void RequestAnswered();
    // Called at the end of each frame (installed as an engine hook on first use).
    static void EndOfFrame();
};

}  // namespace tl
