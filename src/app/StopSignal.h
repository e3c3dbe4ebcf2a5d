#pragma once

namespace tl {

// SIGINT and SIGTERM ask the game to stop; the run loops and the automation driver look at
// the request between frames, so whatever a frame was writing is finished and the stores are
// closed as on a normal quit. A second signal while that happens ends the process at once.
class StopSignal {
public:
    // Installs the handlers (again after Reset).
    static void Install();
    // Puts the default handlers back and forgets any request.
    static void Reset();
    static bool Requested();
    // The signal that asked, or 0.
    static int Number();
    // Asks as the signal would (tests, and the quit paths that want the same ending).
    static void Request(int signalNumber);
    // Becomes readable once a stop is requested, so a loop waiting for input can wake up.
    static int WakeDescriptor();
    // The exit status of a run ended by a signal: 128 + its number, as shells report it.
    static int ExitCode();
};

}  // namespace tl
