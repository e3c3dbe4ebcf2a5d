/*
 * Keeps the player's sign-in, achievements and score history in maps in memory and mirrors them
 * into SQLite tables inside the preference database. Operations that touch this state call Follow
 * first, which reopens and reloads when the preference file has changed, so a change made before
 * that call could be wiped. A report is then checked, applied in memory and handed to Write, which
 * stores it in one transaction. A failed write does not undo the change in memory, and callers
 * still get success. The end of the code holds the one process-wide service, made on first use.
 */
#include "platform/sdk/DesktopGamesService.h"

#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "platform/scene/Log.h"
#include "platform/storage/PlayerPrefs.h"

namespace tl {
namespace {

// How long a statement waits for a lock held by another connection before SQLite gives up with a
// busy error; the wait blocks the calling thread.
constexpr int kBusyTimeoutMs = 2000;

// The value columns have no declared type, so SQLite stores them as they are bound and Load has to
// check the type of what it reads. As an INTEGER PRIMARY KEY, seq is the row id: an insert that
// leaves it out gets a number above the highest present, so ordering by seq is ordering by
// arrival.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS games_player(key TEXT PRIMARY KEY NOT NULL, value);"
    "CREATE TABLE IF NOT EXISTS games_achievements(id TEXT PRIMARY KEY NOT NULL, unlocked, progress, steps,"
    " unlock_time);"
    "CREATE TABLE IF NOT EXISTS games_scores(seq INTEGER PRIMARY KEY, board, score, time);";

// Gives the message of the latest failed call on this connection, so it has to be read before
// another SQLite call replaces it.
std::string Why(sqlite3* db) { return db ? sqlite3_errmsg(db) : "no database"; }

// One prepared statement, finalised however the block is left.
class Statement {
public:
    // A statement that fails to prepare leaves a null handle. SQLite's bind calls answer null with
    // an error code and Done tests for it, so a whole chain can run and simply end in false.
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK) st_ = nullptr;
    }
    // Finalising null does nothing, so a failed prepare needs no special case.
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return st_ != nullptr; }
    sqlite3_stmt* get() const { return st_; }
    // Parameter numbers start at 1, while the column numbers used for reading start at 0.
    // SQLITE_TRANSIENT makes SQLite copy the text, so the string may go away before the step.
    Statement& Text(int i, const std::string& s) {
        sqlite3_bind_text(st_, i, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Int(int i, std::int64_t v) {
        sqlite3_bind_int64(st_, i, v);
        return *this;
    }
    Statement& Real(int i, double v) {
        sqlite3_bind_double(st_, i, v);
        return *this;
    }
    // True only for a statement that finishes without giving a row, so it suits writes; a SELECT
    // that finds something would answer false here.
    bool Done() { return st_ && sqlite3_step(st_) == SQLITE_DONE; }

private:
    sqlite3_stmt* st_ = nullptr;
};

bool IsInteger(sqlite3_stmt* st, int column) { return sqlite3_column_type(st, column) == SQLITE_INTEGER; }
bool IsNumber(sqlite3_stmt* st, int column) {
    const int type = sqlite3_column_type(st, column);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}
// A NULL column comes back as a null pointer, which must not reach std::string; it becomes empty
// text, which Load rejects as an id or board name.
std::string TextOf(sqlite3_stmt* st, int column) {
    const unsigned char* text = sqlite3_column_text(st, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

DesktopGamesService::DesktopGamesService() = default;

DesktopGamesService::~DesktopGamesService() { Close(); }

// A set Clock replaces the system time entirely and must answer in whole seconds too, since its
// values are stored beside real ones.
std::int64_t DesktopGamesService::Now() const {
    if (Clock) return Clock();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Clearing opened_ makes the next Follow open again even for the same path. It is const, like
// Follow and Load, because read-only queries may have to switch files; the members they change are
// mutable.
void DesktopGamesService::Close() const {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    opened_ = false;
}

void DesktopGamesService::Follow() const {
    const std::filesystem::path path = PlayerPrefs::Path();
    // The same name may come to mean another file (a damaged store set aside and replaced).
    struct stat info {};
    // A file that is not there counts as inode 0, which differs from the number of an opened file
    // and so leads to a reopen.
    const unsigned long long inode = ::stat(path.c_str(), &info) == 0 ? static_cast<unsigned long long>(info.st_ino) : 0;
    // After a failed open db_ is null, and the same path is then accepted whatever its inode is.
    // That keeps the run in memory without a retry and a warning on every call, until the path
    // changes.
    if (opened_ && path == open_ && (inode == openInode_ || !db_)) return;
    Close();
    opened_ = true;
    open_ = path;
    // What was read from the previous file must go before Load, or its achievements and boards
    // would mix with those of the new one.
    achievements_.clear();
    boards_.clear();
    signedIn_ = false;
    // The preference store makes the file and its folder; touching a key makes sure it has.
    PlayerPrefs::HasKey("");
    ::stat(path.c_str(), &info);
    // The inode is taken again because the file may have been created just now; keeping the
    // earlier number would make the next call see a different file and reload.
    openInode_ = static_cast<unsigned long long>(info.st_ino);
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK ||
        sqlite3_busy_timeout(db_, kBusyTimeoutMs) != SQLITE_OK ||
        sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Warning("Games service: cannot open its tables in " + path.string() + " (" + Why(db_) +
                     "); achievements and scores are kept for this run only");
        // SQLite usually hands out a handle even when opening fails, and it has to be closed as
        // well. The warning above comes first because Why reads its text from that handle.
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
        return;
    }
    Load();
}

void DesktopGamesService::Load() const {
    {
        Statement st(db_, "SELECT value FROM games_player WHERE key = 'signed_in'");
        // Only a stored integer 1 means signed in; with another value, or no row, the player stays
        // signed out.
        if (st && sqlite3_step(st.get()) == SQLITE_ROW) signedIn_ = IsInteger(st.get(), 0) && sqlite3_column_int64(st.get(), 0) == 1;
    }
    {
        Statement st(db_, "SELECT rowid, id, unlocked, progress, steps, unlock_time FROM games_achievements");
        while (st && sqlite3_step(st.get()) == SQLITE_ROW) {
            sqlite3_stmt* s = st.get();
            Achievement a;
            a.id = TextOf(s, 1);
            // Types are checked before values are used, because SQLite would quietly turn text
            // such as "abc" into 0 and the row would look valid.
            const bool sound = sqlite3_column_type(s, 1) == SQLITE_TEXT && !a.id.empty() && IsInteger(s, 2) && IsNumber(s, 3) &&
                               IsInteger(s, 4) && IsInteger(s, 5);
            if (sound) {
                a.unlocked = sqlite3_column_int64(s, 2) == 1;
                a.progress = sqlite3_column_double(s, 3);
                a.steps = static_cast<int>(sqlite3_column_int64(s, 4));
                a.unlockTime = sqlite3_column_int64(s, 5);
            }
            // Right types can still hold impossible values: unlocked = 2 or progress = 150 drops
            // the row, while progress = 100 is accepted.
            if (!sound || sqlite3_column_int64(s, 2) > 1 || sqlite3_column_int64(s, 2) < 0 || !std::isfinite(a.progress) ||
                a.progress < 0.0 || a.progress > 100.0 || a.steps < 0 || a.unlockTime < 0) {
                Log::Warning("Games service: achievement row " + std::to_string(sqlite3_column_int64(s, 0)) + " (\"" + a.id +
                             "\") cannot be read; skipped");
                continue;
            }
            achievements_[a.id] = a;
        }
    }
    {
        // Arrival order matters, since ReportScore trims the history from its front and expects
        // the oldest score there.
        Statement st(db_, "SELECT seq, board, score, time FROM games_scores ORDER BY seq");
        while (st && sqlite3_step(st.get()) == SQLITE_ROW) {
            sqlite3_stmt* s = st.get();
            const std::string board = TextOf(s, 1);
            if (sqlite3_column_type(s, 1) != SQLITE_TEXT || board.empty() || !IsInteger(s, 2) || !IsInteger(s, 3)) {
                Log::Warning("Games service: score row " + std::to_string(sqlite3_column_int64(s, 0)) + " cannot be read; skipped");
                continue;
            }
            Board& b = boards_[board];
            const Score score{sqlite3_column_int64(s, 2), sqlite3_column_int64(s, 3)};
            // The first score sets the best whatever it is, so a board holding only -5 has -5 as
            // its best and not a starting value. No column stores the best; it is worked out from
            // the rows.
            if (b.history.empty() || score.value > b.best) b.best = score.value;
            b.id = board;
            b.history.push_back(score);
        }
    }
}

// Callers change memory before calling this, so false means only that the change will not outlive
// the run. The body must report each failed statement by returning false, as that is what prevents
// the commit.
bool DesktopGamesService::Write(const std::string& what, const std::function<bool(sqlite3*)>& body) const {
    // Silent because Follow has already warned when the open failed.
    if (!db_) return false;
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
    // not midway through the body.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Warning("Games service: " + what + " not stored (" + Why(db_) + "); kept for this run");
        return false;
    }
    if (body(db_) && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    // Logged before the rollback, which would replace the error message.
    Log::Warning("Games service: " + what + " not stored (" + Why(db_) + "); kept for this run");
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

void DesktopGamesService::Configure() {
    if (configured_) return;
    configured_ = true;
    Log::Info("Games service: desktop client, debug log on, active social platform");
}

std::string DesktopGamesService::PlayerName() const {
    const char* user = getenv("USER");
    return user && *user ? user : "Player";
}

void DesktopGamesService::Authenticate(Authenticated done) {
    // This has to precede the assignment: a reload inside Follow sets signedIn_ from the table.
    Follow();
    signedIn_ = true;
    Write("sign-in", [](sqlite3* db) {
        return Statement(db, "INSERT OR REPLACE INTO games_player(key, value) VALUES('signed_in', 1)").Done();
    });
    if (done) done(true, "Signed in as " + PlayerName());
}

void DesktopGamesService::SignOut() {
    Follow();
    signedIn_ = false;
    Write("sign-out", [](sqlite3* db) {
        return Statement(db, "INSERT OR REPLACE INTO games_player(key, value) VALUES('signed_in', 0)").Done();
    });
}

bool DesktopGamesService::SignedIn() const {
    Follow();
    return signedIn_;
}

// Accepts a definition's main id or one of its other ids, and the first match wins. The pointer
// leads into definitions_, so it must not be kept across Define.
const GamesService::Definition* DesktopGamesService::Find(const std::string& id) const {
    for (const Definition& d : definitions_) {
        if (d.id == id || std::find(d.otherIds.begin(), d.otherIds.end(), id) != d.otherIds.end()) return &d;
    }
    return nullptr;
}

bool DesktopGamesService::StoreAchievement(const Achievement& a) const {
    achievements_[a.id] = a;
    return Write("achievement " + a.id, [&a](sqlite3* db) {
        // REPLACE swaps the whole row for that id, so all the columns have to be given; one left
        // out would become NULL and fail the checks in Load.
        return Statement(db,
                         "INSERT OR REPLACE INTO games_achievements(id, unlocked, progress, steps, unlock_time)"
                         " VALUES(?1, ?2, ?3, ?4, ?5)")
            .Text(1, a.id)
            .Int(2, a.unlocked ? 1 : 0)
            .Real(3, a.progress)
            .Int(4, a.steps)
            .Int(5, a.unlockTime)
            .Done();
    });
}

bool DesktopGamesService::ReportProgress(const std::string& achievementId, double progress) {
    Follow();
    const Definition* d = Find(achievementId);
    // NaN must be refused here: it compares false with everything and would slip past the "never
    // goes back" test below.
    if (!d || !signedIn_ || !std::isfinite(progress)) {
        Log::Info("Games service: progress for \"" + achievementId + "\" refused");
        return false;
    }
    // Records are kept under the definition's main id, so reports made under its other ids add to
    // the same achievement.
    Achievement a = achievements_.count(d->id) ? achievements_[d->id] : Achievement{d->id};
    // An unlocked achievement stays as it was, and progress never goes back.
    if (a.unlocked || progress <= a.progress) return true;
    a.progress = std::min(progress, 100.0);
    // Steps are rounded down: with 8 steps, 30 percent is 2.4 and counts as 2. The maximum keeps a
    // higher count that was already there.
    if (d->totalSteps > 0) a.steps = std::max(a.steps, static_cast<int>(std::floor(a.progress * d->totalSteps / 100.0)));
    if (a.progress >= 100.0) {
        a.unlocked = true;
        a.unlockTime = Now();
        Log::Info("Games service: achievement unlocked " + a.id);
    }
    StoreAchievement(a);
    return true;
}

bool DesktopGamesService::IncrementAchievement(const std::string& achievementId, int steps) {
    Follow();
    const Definition* d = Find(achievementId);
    // Needs a definition with steps, which also keeps the division below from dividing by zero.
    if (!d || d->totalSteps <= 0 || !signedIn_ || steps <= 0) {
        Log::Info("Games service: steps for \"" + achievementId + "\" refused");
        return false;
    }
    Achievement a = achievements_.count(d->id) ? achievements_[d->id] : Achievement{d->id};
    if (a.unlocked) return true;
    // The sum is made in 64 bits so a huge increment cannot overflow int, then capped: 6 steps
    // plus 5 of 8 gives 11, stored as 8. Progress follows from the steps, so 3 of 8 is 37.5
    // percent.
    a.steps = static_cast<int>(std::min<std::int64_t>(d->totalSteps, static_cast<std::int64_t>(a.steps) + steps));
    a.progress = 100.0 * a.steps / d->totalSteps;
    if (a.steps >= d->totalSteps) {
        a.unlocked = true;
        a.unlockTime = Now();
        Log::Info("Games service: achievement unlocked " + a.id);
    }
    StoreAchievement(a);
    return true;
}

bool DesktopGamesService::ReportScore(const std::string& boardId, std::int64_t score) {
    Follow();
    if (boardId.empty() || !signedIn_) {
        Log::Info("Games service: score for \"" + boardId + "\" refused");
        return false;
    }
    // Boards need no definition; the first score for a new id creates one.
    Board& b = boards_[boardId];
    b.id = boardId;
    const Score entry{score, Now()};
    if (b.history.empty() || score > b.best) b.best = score;
    b.history.push_back(entry);
    // Drops the oldest entries beyond the limit: with 101 scores and a limit of 100, the first one
    // goes. The best is kept separately and does not fall when its entry is dropped.
    if (b.history.size() > kHistoryLimit) b.history.erase(b.history.begin(), b.history.end() - kHistoryLimit);
    // The insert and the trim share a transaction, and the trim applies the same limit to the
    // table by keeping the highest seq numbers of this board alone.
    Write("score on " + boardId, [&](sqlite3* db) {
        return Statement(db, "INSERT INTO games_scores(board, score, time) VALUES(?1, ?2, ?3)")
                   .Text(1, boardId)
                   .Int(2, score)
                   .Int(3, entry.time)
                   .Done() &&
               Statement(db,
                         "DELETE FROM games_scores WHERE board = ?1 AND seq NOT IN"
                         " (SELECT seq FROM games_scores WHERE board = ?1 ORDER BY seq DESC LIMIT ?2)")
                   .Text(1, boardId)
                   .Int(2, static_cast<std::int64_t>(kHistoryLimit))
                   .Done();
    });
    return true;
}

void DesktopGamesService::ShowScreen(Screen screen) {
    if (ScreenRequested.ListenerCount() == 0) {
        Log::Line("Games service: no page to show ", screen == Screen::Achievements ? "the achievements" : "the leaderboards", " on");
        return;
    }
    ScreenRequested.Raise(screen);
}

std::vector<GamesService::Achievement> DesktopGamesService::Achievements() const {
    Follow();
    std::vector<Achievement> out;
    for (const Definition& d : definitions_) {
        // The definitions decide the order and the contents: one without a record appears as a
        // fresh achievement, and a record without a definition is left out but stays stored.
        const auto it = achievements_.find(d.id);
        out.push_back(it != achievements_.end() ? it->second : Achievement{d.id});
    }
    return out;
}

std::vector<GamesService::Board> DesktopGamesService::Boards() const {
    Follow();
    std::vector<Board> out;
    for (const auto& [id, board] : boards_) out.push_back(board);
    return out;
}

// Replaces the whole list and leaves the records alone; they are matched again by id on the next
// query.
void DesktopGamesService::Define(std::vector<Definition> definitions) { definitions_ = std::move(definitions); }

namespace {

// A static inside a function is built on first use, so this works even when called while other
// globals are still being initialised.
std::unique_ptr<GamesService>& Slot() {
    static std::unique_ptr<GamesService> service;
    return service;
}

}  // namespace

GamesService& GamesService::Current() {
    if (!Slot()) Slot() = std::make_unique<DesktopGamesService>();
    return *Slot();
}

// Destroys the service held before, so references obtained from Current must not be used
// afterwards. Installing null makes the next Current create a desktop service.
void GamesService::Install(std::unique_ptr<GamesService> service) { Slot() = std::move(service); }

}  // namespace tl
