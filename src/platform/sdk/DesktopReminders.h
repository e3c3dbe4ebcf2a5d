#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tl {

class Notifier;
class WallClock;

// One reminder the game asked for: its id, when it is due (milliseconds since 1970, UTC), its
// title and text, and whether it has been shown.
struct Reminder {
    int id = 0;
    std::int64_t due = 0;
    std::string title, message;
    bool shown = false;
    bool operator==(const Reminder&) const = default;
};

// What the desktop does with the reminders a phone's system would hold for the game: it keeps
// them in a file in the data folder, so that a run killed in the background still knows what
// it asked for, and shows each one once when it comes due while the game runs. The desktop's
// notification service shows it where the player's own window asked for one and the session
// has it; otherwise (headless, offscreen and driven runs, a console without D-Bus, CI) the
// reminder is written to the log and recorded instead, never an error.
class DesktopReminders {
public:
    static constexpr const char* kFileName = "reminders.json";

    // Where the schedule is kept: by default kFileName in the data folder.
    static void SetFile(const std::filesystem::path& file);
    // The clock that says what is due; nullptr puts the system's back.
    static void SetClock(const WallClock* clock);
    // Who shows a due reminder; nullptr records and logs only.
    static void SetNotifier(std::unique_ptr<Notifier> notifier);
    // The player's own window turns the desktop's notification service on; a session without
    // one is said once in the log and the reminders are recorded instead.
    static void UseDesktop(const std::string& appName);

    // A reminder `inMilliseconds` from now; one with the same id is replaced.
    static void Schedule(int id, std::int64_t inMilliseconds, const std::string& title, const std::string& message);
    static void Cancel(int id);
    // Shows every reminder that has come due and was not shown yet, each once (also across
    // runs: it is marked shown in the file before it is handed over). Answers how many.
    static int ShowDue();

    // The reminders kept, in id order.
    static std::vector<Reminder> Scheduled();
    // The reminders shown since the last Reset, oldest first, and whether the desktop's
    // service took each one.
    struct Shown {
        Reminder reminder;
        bool onDesktop = false;
    };
    static const std::vector<Shown>& ShownSoFar();

    // Forgets what is in memory (the file stays) and puts the system clock, the default file
    // and the recording notifier back (tests, a new run).
    static void Reset();
};

}  // namespace tl
