// The reminders to come back, on a clock the test turns: what going to the background
// schedules, what coming back cancels, and a due reminder shown once, also after a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/PreferenceKeys.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/DesktopNotifier.h"
#include "platform/sdk/DesktopReminders.h"
#include "platform/sdk/NativeCompanion.h"
#include "platform/sdk/WallClock.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/PluginManager.h"
#include "services/notifications/LocalNotificationHandler_Velmora.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace {

using tl::DesktopReminders;
using tl::NativeCompanion;
using Handler = LocalNotificationHandler_Velmora;

// Taken from the handler, so the expected due times follow its interval if that changes.
constexpr std::int64_t kDay = Handler::kDayMilliseconds;

// Time stands still until a test changes now. Frames do not move it, so due times can be compared
// exactly.
class TestClock : public tl::WallClock {
public:
    std::int64_t NowMilliseconds() const override { return now; }
    std::int64_t now = 1'700'000'000'000;
};

// Stands in for the desktop's notification service: keeps what it was given, or refuses.
class TakingNotifier : public tl::Notifier {
public:
    // The list is borrowed and must outlive the notifier. With no refusal text the notifier
    // accepts everything.
    explicit TakingNotifier(std::vector<std::string>* shown, std::string refusal = "") : shown_(shown), refusal_(std::move(refusal)) {}
    std::string Show(const std::string& title, const std::string& message) override {
        // An empty return value means the message was shown, any other text is the reason it was
        // not. A refused message is left out of the list, so the list holds what reached the
        // desktop.
        if (refusal_.empty()) shown_->push_back(title + ": " + message);
        return refusal_;
    }

private:
    std::vector<std::string>* shown_;
    std::string refusal_;
};

class RemindersTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tl::PlayerPrefs::Open(folder.path() / "prefs.sqlite3");
        StartReminders();
    }
    // Services stop first, while the reminders and the preferences are still there. The reminders
    // are reset while clock and desktop are alive, because they were handed pointers to both. The
    // preferences close last.
    void TearDown() override {
        StopServices();
        DesktopReminders::Reset();
        EngineTest::TearDown();
        tl::PlayerPrefs::Close();
    }
    // The desktop's side as a new run finds it: the schedule read from the file.
    void StartReminders() {
        // Clearing the state in memory first makes the file the one source of the schedule, which
        // is what a restart means here. The clock and the desktop list belong to the fixture, so
        // time and shown messages carry on across such restarts.
        DesktopReminders::Reset();
        DesktopReminders::SetFile(folder / "reminders.json");
        DesktopReminders::SetClock(&clock);
        DesktopReminders::SetNotifier(std::make_unique<TakingNotifier>(&desktop));
    }
    // A scene is loaded before the plugin manager is created, and one frame then lets the bridge
    // run. A failed ASSERT in here leaves this helper but not the calling test.
    void StartServices() {
        NativeCompanion::Reset();
        tl::SceneManager::ResetState();
        tl::SceneManager::Register("TitlePage", [] {});
        ASSERT_TRUE(tl::SceneManager::LoadSceneNow("TitlePage"));
        PluginManager::EnsureCreated();
        Frames(1);  // the bridge's first tick
    }
    // Ends the run without sending a resume, so the stored id list and the schedule file stay as a
    // killed game would leave them.
    void StopServices() {
        NativeCompanion::Reset();
        tl::SceneManager::ResetState();
        tl::Engine::Get().Reset();
    }
    // Taking the record empties it, so calls to other methods are dropped too, and a second call
    // sees what happened since the first. Arguments are joined by spaces, as in "1001 <delay>
    // Trackline <text>".
    std::vector<std::string> Calls(const std::string& method) {
        std::vector<std::string> out;
        for (const tl::NativeCall& c : NativeCompanion::TakeRecord()) {
            if (c.method != method) continue;
            std::string line;
            for (const std::string& a : c.args) line += (line.empty() ? "" : " ") + a;
            out.push_back(line);
        }
        return out;
    }
    std::vector<int> ScheduledIds() {
        std::vector<int> ids;
        for (const tl::Reminder& r : DesktopReminders::Scheduled()) ids.push_back(r.id);
        return ids;
    }

    test_support::TempFolder folder{"trackline-reminders"};
    TestClock clock;
    std::vector<std::string> desktop;
};

TEST_F(RemindersTest, TheBackgroundSchedulesOneReminderADayAndComingBackCancelsThemAll) {
    StartServices();
    // Throws away the calls made during start-up, so the ones counted below come from the pause.
    NativeCompanion::TakeRecord();
    Handler* handler = Handler::Instance();
    ASSERT_NE(handler, nullptr);
    const std::vector<std::string> texts = handler->notificationTexts;
    // The number of texts sets the number of reminders: three texts give ids 1001 to 1003, due
    // one, two and three days ahead.
    ASSERT_EQ(texts.size(), 3u);

    tl::Engine::Get().SendApplicationPause(true);
    // Each id is followed by a #, the last one included. This stored list is what a later cancel
    // works from.
    EXPECT_EQ(tl::PlayerPrefs::GetString(PreferenceKeys::NotificationIds), "1001#1002#1003#");
    const std::vector<std::string> set = Calls("SetNotification");
    ASSERT_EQ(set.size(), 3u);
    const std::vector<tl::Reminder> kept = DesktopReminders::Scheduled();
    ASSERT_EQ(kept.size(), 3u);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const tl::Reminder& r = kept[static_cast<std::size_t>(i - 1)];
        EXPECT_EQ(r.id, 1000 + i);
        EXPECT_EQ(r.due, clock.now + i * kDay);
        EXPECT_EQ(r.title, "Trackline");
        // Any of the texts will do, as the test does not fix which text falls on which day.
        EXPECT_NE(std::find(texts.begin(), texts.end(), r.message), texts.end()) << r.message;
        EXPECT_FALSE(r.shown);
        // Searching backwards from position 0 tests for a prefix. The call carries the delay from
        // now, i * kDay, whereas the kept reminder holds the absolute due time. The message after
        // the title is left open.
        EXPECT_EQ(set[static_cast<std::size_t>(i - 1)].rfind(std::to_string(1000 + i) + " " + std::to_string(i * kDay) + " Trackline ", 0), 0u)
            << set[static_cast<std::size_t>(i - 1)];
    }

    tl::Engine::Get().SendApplicationPause(false);
    EXPECT_EQ(Calls("CancelNotification"), (std::vector<std::string>{"1001", "1002", "1003"}));
    EXPECT_TRUE(DesktopReminders::Scheduled().empty());
    EXPECT_EQ(tl::PlayerPrefs::GetString(PreferenceKeys::NotificationIds), "");
}

TEST_F(RemindersTest, NoTextsScheduleNothingAndADamagedStoredIdIsSkipped) {
    StartServices();
    Handler* handler = Handler::Instance();
    handler->notificationTexts.clear();
    NativeCompanion::TakeRecord();
    tl::Engine::Get().SendApplicationPause(true);
    EXPECT_TRUE(Calls("SetNotification").empty());
    EXPECT_EQ(tl::PlayerPrefs::GetString(PreferenceKeys::NotificationIds), "");

    // Parts that are empty, zero, negative, not a number or too large for an int are skipped, and
    // the valid ids around them are still cancelled. "1001##0#-4#1003" therefore gives 1001 and
    // 1003, although its last # is missing.
    const std::pair<const char*, std::vector<std::string>> lists[] = {
        {"1001#x7#1003#", {"1001", "1003"}},
        {"1001##0#-4#1003", {"1001", "1003"}},
        {"#99999999999#12#", {"12"}},
        {"", {}},
    };
    for (const auto& [stored, cancelled] : lists) {
        SCOPED_TRACE(stored);
        tl::PlayerPrefs::SetString(PreferenceKeys::NotificationIds, stored);
        // The stored list ends up empty whatever it held, so a damaged part is not met again at
        // the next start.
        handler->CancelNotifications();
        EXPECT_EQ(Calls("CancelNotification"), cancelled);
        EXPECT_EQ(tl::PlayerPrefs::GetString(PreferenceKeys::NotificationIds), "");
    }
}

TEST_F(RemindersTest, TheNextStartCancelsWhatAnEarlierRunLeftScheduled) {
    StartServices();
    tl::Engine::Get().SendApplicationPause(true);
    ASSERT_EQ(DesktopReminders::Scheduled().size(), 3u);
    // Killed in the background: nothing cancelled, the list stays stored.
    StopServices();
    // Reads the schedule back before the services start, to show that the reminders really
    // survived the stop and that the new start is what cancels them.
    StartReminders();
    ASSERT_EQ(DesktopReminders::Scheduled().size(), 3u) << "kept in the file";
    StartServices();
    // No resume was sent in this run: start-up alone cancels, using the ids left in the
    // preferences.
    EXPECT_EQ(Calls("CancelNotification"), (std::vector<std::string>{"1001", "1002", "1003"}));
    EXPECT_TRUE(DesktopReminders::Scheduled().empty());
}

TEST_F(RemindersTest, ADueReminderIsShownOnceAlsoAfterARestart) {
    // Delays count from the clock's present time, so with a start at T the two fall due at T +
    // kDay and T + 2 * kDay.
    DesktopReminders::Schedule(1001, kDay, "Trackline", "first");
    DesktopReminders::Schedule(1002, 2 * kDay, "Trackline", "second");
    EXPECT_EQ(DesktopReminders::ShowDue(), 0);
    // Together the two steps land exactly on the due time, which already counts as due. ShowDue
    // returns how many reminders it handled in that call.
    clock.now += kDay - 1;
    EXPECT_EQ(DesktopReminders::ShowDue(), 0) << "a millisecond early";
    clock.now += 1;
    EXPECT_EQ(DesktopReminders::ShowDue(), 1);
    EXPECT_EQ(DesktopReminders::ShowDue(), 0);
    EXPECT_EQ(desktop, std::vector<std::string>{"Trackline: first"});

    // Killed and started again: the first one is not shown a second time.
    StartReminders();
    // The clock is now at T + 2 * kDay, where both due times have passed. One is shown, because
    // the mark on the first came back from the file.
    clock.now += kDay;
    EXPECT_EQ(DesktopReminders::ShowDue(), 1);
    EXPECT_EQ(desktop, (std::vector<std::string>{"Trackline: first", "Trackline: second"}));
    StartReminders();
    clock.now += 10 * kDay;
    EXPECT_EQ(DesktopReminders::ShowDue(), 0);
    EXPECT_EQ(desktop.size(), 2u);
}

TEST_F(RemindersTest, TheRunningGameShowsADueReminderItself) {
    StartServices();
    tl::Engine::Get().SendApplicationPause(true);
    clock.now += kDay;
    // ShowDue is not called by the test, so the running frames must do it. The clock stays at one
    // day on, so 1001 is due and 1002 and 1003 are not.
    Frames(600);  // ten seconds of the game in the background
    ASSERT_EQ(desktop.size(), 1u);
    ASSERT_EQ(DesktopReminders::ShownSoFar().size(), 1u);
    EXPECT_EQ(DesktopReminders::ShownSoFar()[0].reminder.id, 1001);
    EXPECT_TRUE(DesktopReminders::ShownSoFar()[0].onDesktop);
}

TEST_F(RemindersTest, WithoutANotificationServiceADueReminderIsLoggedAndRecorded) {
    const struct {
        const char* why;
        bool service;  // a service that refuses, or none at all
        const char* line;
    } cases[] = {
        {"no service", false, "Reminder 1001 due (recorded): come back"},
        {"service refuses", true, "org.freedesktop.Notifications was not provided"},
    };
    // Handed to the refusing notifier, which adds nothing to it; the check after the loop confirms
    // that.
    std::vector<std::string> never;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Without this, the second case would read back reminder 1001 of the first, already marked
        // as shown.
        std::filesystem::remove(folder / "reminders.json");
        StartReminders();
        // Replaces the accepting notifier that StartReminders has just installed, so it has to
        // come after it.
        DesktopReminders::SetNotifier(
            c.service ? std::make_unique<TakingNotifier>(&never, "org.freedesktop.Notifications was not provided") : nullptr);
        DesktopReminders::Schedule(1001, 0, "Trackline", "come back");
        // Marks the end of the log, so a line from the previous case cannot satisfy the checks
        // below.
        const std::size_t from = tl::Log::LineCount();
        // The reminder counts as handled although nothing reached the desktop; onDesktop tells the
        // two outcomes apart.
        EXPECT_EQ(DesktopReminders::ShowDue(), 1);
        EXPECT_TRUE(tl::Log::Contains(c.line, from));
        EXPECT_TRUE(tl::Log::Contains("Reminder 1001 due (recorded)", from));
        ASSERT_EQ(DesktopReminders::ShownSoFar().size(), 1u);
        EXPECT_FALSE(DesktopReminders::ShownSoFar()[0].onDesktop);
    }
    EXPECT_TRUE(never.empty());
}

TEST_F(RemindersTest, ADamagedScheduleFileIsSetAsideAndReadsAsEmpty) {
    // The number is how many reminders survive. A file that cannot be used as a whole gives 0 and
    // is set aside; in the third text the entry without its fields is dropped, 1002 is kept and
    // the file stays in place.
    const std::pair<const char*, std::size_t> files[] = {
        {"{\"reminders\": [", 0},
        {"[1, 2]", 0},
        {"{\"reminders\": [{\"id\": 1001}, {\"id\": 1002, \"due\": 5, \"title\": \"T\", \"message\": \"m\", \"shown\": false}]}", 1},
    };
    for (const auto& [text, kept] : files) {
        SCOPED_TRACE(text);
        // The prefix also matches a copy set aside by the previous case, which would otherwise
        // spoil the count of damaged files.
        for (const auto& e : std::filesystem::directory_iterator(folder.path()))
            if (e.path().filename().string().rfind("reminders", 0) == 0) std::filesystem::remove(e.path());
        std::ofstream(folder / "reminders.json") << text;
        StartReminders();
        // The mark is taken after StartReminders, yet the message must follow it: the file is read
        // at the first use of the schedule, not when its path is set.
        const std::size_t from = tl::Log::LineCount();
        EXPECT_EQ(DesktopReminders::Scheduled().size(), kept);
        EXPECT_TRUE(tl::Log::Contains("reminders.json", from)) << "said in the log";
        EXPECT_EQ(folder.Entries("reminders.json.damaged").size(), kept == 0 ? 1u : 0u) << "kept aside, never deleted";
        // Scheduling must write a file that reads back after damage: 0 kept becomes 1, and 1 kept
        // becomes 2.
        DesktopReminders::Schedule(1003, kDay, "Trackline", "again");
        StartReminders();
        EXPECT_EQ(DesktopReminders::Scheduled().size(), kept + 1) << "written again whole";
    }
}

}  // namespace
