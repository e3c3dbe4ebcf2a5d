/*
 * Keeps a schedule of reminders in a JSON file and, when ShowDue is called, hands those whose time
 * has come to a desktop notifier or just logs them. All functions work on one process-wide state,
 * whose schedule is read from the file on first use and written back whole after each change.
 * Nothing here runs a timer, so a reminder appears only when the caller polls ShowDue. A reminder
 * that was handled stays in the schedule, marked as shown, until it is cancelled or replaced.
 */
#include "platform/sdk/DesktopReminders.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/scene/Log.h"
#include "platform/sdk/DesktopNotifier.h"
#include "platform/sdk/WallClock.h"
#include "platform/storage/AppData.h"
#include "platform/storage/Files.h"

namespace tl {

namespace {

struct State {
    std::optional<std::filesystem::path> file;  // nothing: the data folder's
    // Not owned: the clock must live until another is set or the state is reset. Null means the
    // system clock.
    const WallClock* clock = nullptr;
    std::unique_ptr<Notifier> notifier;
    bool loaded = false;
    // Meaningful only once loaded is true, so code here reaches it through Reminders().
    std::vector<Reminder> reminders;
    // A record of this run alone; it is never written to the file.
    std::vector<DesktopReminders::Shown> shown;
};

State& S() {
    static State s;
    return s;
}

std::filesystem::path File() { return S().file ? *S().file : AppData::Folder() / DesktopReminders::kFileName; }

std::int64_t Now() { return (S().clock ? *S().clock : WallClock::System()).NowMilliseconds(); }

std::optional<Reminder> ReadOne(const nlohmann::json& j) {
    if (!j.is_object()) return std::nullopt;
    const auto id = j.find("id"), due = j.find("due"), title = j.find("title"), message = j.find("message"),
               shown = j.find("shown");
    // All five fields must be there with the right type; a due time written as "5" in quotes, for
    // instance, rejects the entry.
    if (id == j.end() || !id->is_number_integer() || due == j.end() || !due->is_number_integer() || title == j.end() ||
        !title->is_string() || message == j.end() || !message->is_string() || shown == j.end() || !shown->is_boolean())
        return std::nullopt;
    // Read as 64 bits first so that an id beyond int, such as 3000000000, is rejected and not cut
    // down to some other reminder's id.
    const auto value = id->get<std::int64_t>();
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return Reminder{static_cast<int>(value), due->get<std::int64_t>(), title->get<std::string>(), message->get<std::string>(),
                    shown->get<bool>()};
}

// The kept schedule, read once. A file that cannot be read as one is set aside (never thrown
// away) and the schedule starts empty; a single bad entry costs only that entry.
std::vector<Reminder>& Reminders() {
    State& s = S();
    if (s.loaded) return s.reminders;
    // Set before reading, so a missing or damaged file is not tried again on each call.
    s.loaded = true;
    s.reminders.clear();
    const std::filesystem::path file = File();
    const std::optional<std::string> text = Files::ReadAll(file);
    if (!text) return s.reminders;
    // With exceptions turned off, bad JSON gives a discarded value, which the check below treats
    // like a wrong layout.
    const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    const auto list = j.is_object() ? j.find("reminders") : j.end();
    if (j.is_discarded() || !j.is_object() || list == j.end() || !list->is_array()) {
        // Moving the file away keeps the next Store from overwriting what could still be recovered
        // from it.
        Files::MoveAside(file, "Reminders: " + file.string() + " is damaged; starting with no reminders");
        return s.reminders;
    }
    for (const nlohmann::json& entry : *list) {
        if (std::optional<Reminder> r = ReadOne(entry)) {
            s.reminders.push_back(*r);
        } else {
            Log::Warning("Reminders: an unreadable entry in " + file.string() + " was skipped: " + entry.dump());
        }
    }
    return s.reminders;
}

void Store() {
    nlohmann::json list = nlohmann::json::array();
    for (const Reminder& r : Reminders())
        list.push_back({{"id", r.id}, {"due", r.due}, {"title", r.title}, {"message", r.message}, {"shown", r.shown}});
    // A write that fails is logged by the writer; the schedule in memory still holds.
    Files::WriteAtomically(File(), nlohmann::json{{"reminders", list}}.dump(2) + "\n");
}

}  // namespace

void DesktopReminders::SetFile(const std::filesystem::path& file) {
    S().file = file;
    // The next access drops the list in memory and reads the new file; the clock, the notifier and
    // the record of shown reminders stay.
    S().loaded = false;
}

void DesktopReminders::SetClock(const WallClock* clock) { S().clock = clock; }

void DesktopReminders::SetNotifier(std::unique_ptr<Notifier> notifier) { S().notifier = std::move(notifier); }

void DesktopReminders::UseDesktop(const std::string& appName) {
    std::string why;
    // A failed connection leaves the notifier null, and ShowDue takes that as the sign to log
    // only.
    S().notifier = DesktopNotifier::Connect(appName, &why);
    if (!S().notifier) Log::Info("Reminders: no desktop notification service (" + why + "); due reminders are logged instead");
}

// Stores an absolute time, so the wait goes on across restarts: at 1,000,000 ms a delay of 60,000
// gives a due time of 1,060,000. A delay of zero or less is due at the next ShowDue.
void DesktopReminders::Schedule(int id, std::int64_t inMilliseconds, const std::string& title, const std::string& message) {
    std::vector<Reminder>& list = Reminders();
    // One reminder per id: scheduling again replaces the old one, even if it was already shown,
    // and the new one starts unshown.
    std::erase_if(list, [id](const Reminder& r) { return r.id == id; });
    list.push_back({id, Now() + inMilliseconds, title, message, false});
    // ShowDue goes through the list in this order, so reminders due together appear by id and not
    // by due time.
    std::sort(list.begin(), list.end(), [](const Reminder& a, const Reminder& b) { return a.id < b.id; });
    Store();
}

void DesktopReminders::Cancel(int id) {
    // The file is rewritten only if something was removed, so cancelling an unknown id costs no
    // write.
    if (std::erase_if(Reminders(), [id](const Reminder& r) { return r.id == id; }) > 0) Store();
}

int DesktopReminders::ShowDue() {
    // Read once, so the whole pass judges by the same moment; a reminder due exactly now counts as
    // due.
    const std::int64_t now = Now();
    std::vector<Reminder> due;
    for (Reminder& r : Reminders()) {
        if (r.shown || r.due > now) continue;
        r.shown = true;
        // Copied after being marked, so the records in ShownSoFar carry shown = true and do not
        // depend on the schedule.
        due.push_back(r);
    }
    // Leaving here keeps frequent polling from rewriting the file when nothing is due.
    if (due.empty()) return 0;
    // Marked in the file first: a run killed right after shows it no second time.
    Store();
    for (const Reminder& r : due) {
        bool onDesktop = false;
        if (Notifier* n = S().notifier.get()) {
            // An empty answer means success. A refusal is not tried again, because the reminder is
            // already marked as shown.
            const std::string why = n->Show(r.title, r.message);
            onDesktop = why.empty();
            if (!onDesktop) Log::Warning("Reminders: the desktop did not show reminder " + std::to_string(r.id) + ": " + why);
        }
        Log::Info("Reminder " + std::to_string(r.id) + (onDesktop ? " shown: " : " due (recorded): ") + r.message);
        S().shown.push_back({r, onDesktop});
    }
    // Counts the reminders that came due, whether or not the desktop took them.
    return static_cast<int>(due.size());
}

// Returns a copy that includes reminders already shown, so callers wanting pending ones must check
// the flag.
std::vector<Reminder> DesktopReminders::Scheduled() { return Reminders(); }

const std::vector<DesktopReminders::Shown>& DesktopReminders::ShownSoFar() { return S().shown; }

// Clears memory only: the file on disk stays, and the next use reads the data folder's schedule. A
// notifier set earlier is destroyed and a set file or clock forgotten.
void DesktopReminders::Reset() { S() = State{}; }

}  // namespace tl
