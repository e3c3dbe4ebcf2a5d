#include "platform/storage/PlayerPrefs.h"

#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <mutex>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/scene/Log.h"
#include "platform/storage/AppData.h"
#include "platform/storage/Files.h"
#include "platform/storage/SaveStatus.h"

namespace tl {
namespace {

namespace fs = std::filesystem;

// Durability. The store runs with a write-ahead log: a commit appends the changed pages to
// the "-wal" file next to the database. With synchronous=NORMAL that append is handed to
// the kernel (write()) before the commit returns, which already survives kill -9: once
// write() has returned the bytes belong to the kernel's page cache, and killing the process
// cannot take them back. What NORMAL does not survive is a power cut or a kernel crash,
// which may roll the store back to its last checkpoint. synchronous=FULL also flushes the
// log to the device (fsync) on every commit, so a returned write is on the flash itself.
// Preference writes are rare (a level finished, a train bought, a setting changed) and a
// flush costs a fraction of a millisecond, so we take the stronger guarantee: a phone whose
// battery dies must not forget the coins the player just earned.
constexpr const char* kSynchronous = "PRAGMA synchronous=FULL";

// Keeps the log from growing without bound after a burst of writes.
constexpr const char* kJournalLimit = "PRAGMA journal_size_limit=1048576";

// A write waits this long for another process holding the store (a second copy of the game
// on the same data folder) before it gives up.
constexpr int kBusyTimeoutMs = 2000;

// What a row's value was written as. Stored next to the value so that a read with another
// type can answer its default.
enum StoredType : int { kNone = 0, kInt = 1, kFloat = 2, kString = 3 };

enum Op { kGet, kHas, kSet, kDelete, kDeleteAll, kOpCount };

// Keys and values are always bound parameters, never part of the SQL text.
constexpr std::array<const char*, kOpCount> kSql = {
    "SELECT type, value FROM prefs WHERE key = ?1",
    "SELECT 1 FROM prefs WHERE key = ?1",
    "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
};

// "value" has no declared type so every value keeps the storage class it was written with.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";

struct Connection {
    sqlite3* db = nullptr;
    std::array<sqlite3_stmt*, kOpCount> stmt{};

    // Closing the last connection normally copies the log into the database. A store found
    // damaged is closed with `keepLog`: copying a damaged log in would damage the database
    // too, which on its own may be perfectly sound.
    void Close(bool keepLog = false) {
        for (auto*& s : stmt) {
            sqlite3_finalize(s);
            s = nullptr;
        }
        if (db && keepLog) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }
    // Takes over `other`'s database and statements, leaving it empty.
    void Take(Connection& other) {
        Close();
        db = std::exchange(other.db, nullptr);
        for (int i = 0; i < kOpCount; ++i) stmt[static_cast<std::size_t>(i)] = std::exchange(other.stmt[static_cast<std::size_t>(i)], nullptr);
    }
};

struct Result {
    int rc = SQLITE_OK;
    std::string message;
    bool ok() const { return rc == SQLITE_OK; }
};

// The outcome of opening one file.
struct Attempt {
    int rc = SQLITE_OK;
    std::string why;       // readable reason when rc is not SQLITE_OK
    bool damaged = false;  // the file's own content is at fault, for certain
    int osError = 0;       // the operating system's error number behind rc, when known
};

// One change the player made while the file could not take it, kept to be written later.
struct Change {
    Op op = kSet;
    std::string key;
    int type = kNone;
    sqlite3_int64 integer = 0;
    double real = 0;
    std::string text;
};

struct Store {
    std::mutex mutex;
    Connection conn;
    fs::path path;
    bool chosen = false;  // Open() named the file
    // The file cannot be written: `conn` is a store in memory (holding what could be read
    // of the file) and `unsaved` the changes since, written to the file once it can take them.
    bool memoryOnly = false;
    std::vector<Change> unsaved;
    // An open Transaction: its depth, the connection it began on (none when BEGIN failed),
    // the length of `unsaved` when it began, and its changes.
    int txDepth = 0;
    sqlite3* txDb = nullptr;
    std::size_t txUnsavedStart = 0;
    std::vector<Change> txChanges;
};

Store& TheStore() {
    static Store* store = new Store();  // never destroyed: preferences may be touched during exit
    return *store;
}

bool IsTransient(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_INTERRUPT:
            return true;
        default:
            return false;
    }
}

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string Message(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (code " + std::to_string(rc) + ")";
}

// Runs a statement outside the cached set (set-up pragmas); `firstValue` receives the first
// column of the first row.
Result Exec(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return {rc, Message(db, rc)};
    bool first = true;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (first && firstValue) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            *firstValue = text ? reinterpret_cast<const char*>(text) : "";
        }
        first = false;
    }
    Result result;
    if (rc != SQLITE_DONE) result = {rc, Message(db, rc)};
    sqlite3_finalize(st);
    return result;
}

// The engine log has one line per event; SQLite's reports may span several.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    constexpr std::size_t kMax = 300;
    if (text.size() > kMax) text = text.substr(0, kMax) + "...";
    return text;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path p = file;
    p += std::string(suffix);
    return p;
}

std::uintmax_t SizeOf(const fs::path& p) {
    std::error_code ec;
    const auto size = fs::file_size(p, ec);
    return ec ? 0 : size;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

int PrepareAll(Connection& c) {
    for (int op = 0; op < kOpCount; ++op) {
        const int rc = sqlite3_prepare_v3(c.db, kSql[op], -1, SQLITE_PREPARE_PERSISTENT, &c.stmt[op], nullptr);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

// Opens `file` (an empty path: a store in memory) and checks it is a sound preference store.
Attempt OpenConnection(const fs::path& file, Connection& out) {
    out.Close();
    auto fail = [&out](int rc, std::string why, bool damaged) {
        const int osError = out.db ? sqlite3_system_errno(out.db) : 0;
        out.Close(/*keepLog=*/true);
        return Attempt{rc, std::move(why), damaged, osError};
    };
    const bool memory = file.empty();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(memory ? ":memory:" : file.c_str(), &out.db, flags, nullptr);
    if (rc != SQLITE_OK) return fail(rc, Message(out.db, rc), false);
    sqlite3_extended_result_codes(out.db, 1);
    sqlite3_busy_timeout(out.db, kBusyTimeoutMs);

    auto prepareAll = [&out]() { return PrepareAll(out); };
    // Our own statements only fail to compile against a table of another shape: the file is
    // some other database, not a preference store.
    auto foreign = [&](int rc) {
        const bool other = (rc & 0xff) == SQLITE_ERROR;
        return fail(rc, (other ? "not a preference store: " : "") + Message(out.db, rc), other || IsDamage(rc));
    };

    bool hasTable = false;
    if (!memory) {
        if (sqlite3_db_readonly(out.db, "main") == 1) {
            return fail(SQLITE_READONLY, "the file is not writable", false);
        }
        // Everything is checked before anything is written, so a file that turns out damaged
        // or foreign is set aside exactly as it was found. The first read of the file is here:
        // a file that is not a database fails at once. Damage inside the file only shows when
        // the damaged page is read, which could be in the middle of a level; the store is
        // small, so every page is looked at now instead.
        std::string verdict;
        Result r = Exec(out.db, "PRAGMA quick_check(3)", &verdict);
        if (!r.ok()) return fail(r.rc, r.message, IsDamage(r.rc));
        if (verdict != "ok") return fail(SQLITE_CORRUPT, "integrity check failed: " + OneLine(verdict), true);
        std::string found;
        r = Exec(out.db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", &found);
        if (!r.ok()) return fail(r.rc, r.message, IsDamage(r.rc));
        hasTable = found == "1";
        if (hasTable) {
            if (const int prc = prepareAll(); prc != SQLITE_OK) return foreign(prc);
        }

        std::string mode;
        r = Exec(out.db, "PRAGMA journal_mode=WAL", &mode);
        if (!r.ok()) return fail(r.rc, r.message, IsDamage(r.rc));
        if (mode != "wal") {
            Log::Warning("PlayerPrefs: " + file.string() + " cannot use a write-ahead log here (journal mode " +
                         mode + "); writes stay durable but are slower");
        }
        for (const char* sql : {kSynchronous, kJournalLimit}) {
            r = Exec(out.db, sql);
            if (!r.ok()) return fail(r.rc, r.message, IsDamage(r.rc));
        }
    }

    if (!hasTable) {
        const Result r = Exec(out.db, kSchema);
        if (!r.ok()) return fail(r.rc, r.message, IsDamage(r.rc));
        if (const int prc = prepareAll(); prc != SQLITE_OK) return foreign(prc);
    }
    return {};
}

void RemoveWithCompanions(const fs::path& file) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(WithSuffix(file, suffix), ec);
}

// Whether a fresh store can be made next to `file`. When it cannot, the folder (full,
// read-only, missing) is at fault rather than the file, and the file must be left alone.
bool FolderUsable(const fs::path& file) {
    const fs::path probe = WithSuffix(file, ".probe-" + std::to_string(::getpid()));
    RemoveWithCompanions(probe);
    Connection c;
    const bool usable = OpenConnection(probe, c).rc == SQLITE_OK;
    c.Close();
    RemoveWithCompanions(probe);
    return usable;
}

// SQLite quietly ignores a log file whose header is not a sound log header, and the next
// write overwrites it. Such a file is set aside first so its bytes stay around for a look
// later, with a log line saying so.
bool LogHeaderDamaged(const fs::path& wal) {
    std::error_code ec;
    const auto size = fs::file_size(wal, ec);
    if (ec || size == 0) return false;
    constexpr int kHeaderSize = 32;
    if (size < kHeaderSize) return true;
    std::ifstream in(wal, std::ios::binary);
    unsigned char h[kHeaderSize] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;  // unreadable: SQLite reports it
    auto be32 = [&](int at) {
        return (std::uint32_t{h[at]} << 24) | (std::uint32_t{h[at + 1]} << 16) | (std::uint32_t{h[at + 2]} << 8) |
               std::uint32_t{h[at + 3]};
    };
    auto le32 = [&](int at) {
        return (std::uint32_t{h[at + 3]} << 24) | (std::uint32_t{h[at + 2]} << 16) | (std::uint32_t{h[at + 1]} << 8) |
               std::uint32_t{h[at]};
    };
    const std::uint32_t magic = be32(0);
    if ((magic & 0xFFFFFFFEu) != 0x377F0682u || be32(4) != 3007000u) return true;
    // The header checksum: 32-bit words in the byte order the magic number names.
    const bool bigEndian = (magic & 1u) != 0;
    std::uint32_t s1 = 0, s2 = 0;
    for (int at = 0; at < 24; at += 8) {
        s1 += (bigEndian ? be32(at) : le32(at)) + s2;
        s2 += (bigEndian ? be32(at + 4) : le32(at + 4)) + s1;
    }
    return s1 != be32(24) || s2 != be32(28);
}

SaveStatus::Cause CauseOf(int rc, int osError) {
    if (osError != 0) {
        const SaveStatus::Cause cause = SaveStatus::FromErrno(osError);
        if (cause != SaveStatus::Cause::Other) return cause;
    }
    switch (rc & 0xff) {
        case SQLITE_FULL: return SaveStatus::Cause::Full;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN: return SaveStatus::Cause::ReadOnly;
        default: return SaveStatus::Cause::Other;
    }
}

// Copies every page of `source` into `out`, a new store in memory. False when the copy is not
// a sound preference store; `out` is then left closed.
bool CopyIntoMemory(sqlite3* source, Connection& out, std::string* why) {
    out.Close();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(":memory:", &out.db, flags, nullptr) != SQLITE_OK) {
        *why = "no memory for a copy";
        out.Close();
        return false;
    }
    sqlite3_extended_result_codes(out.db, 1);
    sqlite3_backup* backup = sqlite3_backup_init(out.db, "main", source, "main");
    int rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(out.db);
    if (backup) {
        const int finished = sqlite3_backup_finish(backup);
        if (rc == SQLITE_DONE) rc = finished;
    }
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        *why = Message(source, rc);
        out.Close();
        return false;
    }
    std::string verdict;
    const Result check = Exec(out.db, "PRAGMA quick_check(3)", &verdict);
    if (!check.ok() || verdict != "ok") {
        *why = check.ok() ? "integrity check failed: " + OneLine(verdict) : check.message;
        out.Close();
        return false;
    }
    if (const Result r = Exec(out.db, kSchema); !r.ok() || PrepareAll(out) != SQLITE_OK) {
        *why = "not a preference store";
        out.Close();
        return false;
    }
    return true;
}

// Reads the store in `file` without writing anything next to it, into a store in memory.
// A write-ahead log in a folder that cannot be written stops SQLite from reading the file in
// place, so the file and its log are then read from a private copy in the temporary folder.
bool ReadIntoMemory(const fs::path& file, Connection& out, std::string* why) {
    if (!Exists(file)) {
        *why = "there is no file yet";
        return false;
    }
    auto copyFrom = [&](const std::string& uri) {
        sqlite3* source = nullptr;
        const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
        bool copied = false;
        if (sqlite3_open_v2(uri.c_str(), &source, flags, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(source, kBusyTimeoutMs);
            copied = CopyIntoMemory(source, out, why);
        } else {
            *why = Message(source, sqlite3_errcode(source));
        }
        sqlite3_close_v2(source);
        return copied;
    };
    // URIs need '?' and '#' escaped; everything else in a path may stand as it is.
    auto uriOf = [](const fs::path& p) {
        std::string uri = "file:";
        for (char c : p.string()) {
            if (c == '?' || c == '#' || c == '%') {
                constexpr const char* hex = "0123456789ABCDEF";
                uri += '%';
                uri += hex[(static_cast<unsigned char>(c) >> 4) & 0xf];
                uri += hex[static_cast<unsigned char>(c) & 0xf];
            } else {
                uri += c;
            }
        }
        return uri;
    };
    if (copyFrom(uriOf(file) + "?mode=ro")) return true;

    std::string pattern = (fs::temp_directory_path() / "trackline-prefs-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) {
        const fs::path temp = pattern;
        std::error_code ec;
        fs::copy_file(file, temp / "prefs.sqlite3", ec);
        if (!ec && Exists(WithSuffix(file, "-wal"))) fs::copy_file(WithSuffix(file, "-wal"), temp / "prefs.sqlite3-wal", ec);
        const bool copied = !ec && copyFrom(uriOf(temp / "prefs.sqlite3"));
        fs::remove_all(temp, ec);
        if (copied) return true;
    }
    // Without a place to copy to, the database alone: everything up to its last checkpoint.
    if (copyFrom(uriOf(file) + "?immutable=1")) {
        if (SizeOf(WithSuffix(file, "-wal")) > 0) {
            Log::Warning("PlayerPrefs: read " + file.string() +
                         " without its write-ahead log; its latest changes could not be read");
        }
        return true;
    }
    return false;
}

// The store cannot be written: from now on it is a store in memory holding what could be
// read of the file, and changes wait in `unsaved` until the file can take them.
void UseMemory(Store& s, const std::string& why, SaveStatus::Cause cause) {
    std::string unread;
    const bool read = ReadIntoMemory(s.path, s.conn, &unread);
    if (!read) {
        const Attempt a = OpenConnection({}, s.conn);
        if (a.rc != SQLITE_OK) Log::Error("PlayerPrefs: no store at all: " + a.why);
    }
    Log::Error("PlayerPrefs: could not open " + s.path.string() + " (" + why + "); " +
               (read ? "its values are read into memory and " : "nothing could be read from it (" + unread + "); ") +
               "preferences are kept in memory for this session only, unless the file can be written again");
    s.memoryOnly = true;
    SaveStatus::Report(s.path.string(), cause, why);
}

// The open file just refused a change: carry on from a copy of it in memory.
void MoveToMemory(Store& s, const std::string& why, SaveStatus::Cause cause) {
    Connection memory;
    std::string unread;
    if (!CopyIntoMemory(s.conn.db, memory, &unread)) {
        Log::Error("PlayerPrefs: could not copy " + s.path.string() + " into memory: " + unread);
        if (OpenConnection({}, memory).rc != SQLITE_OK) return;
    }
    s.conn.Close(/*keepLog=*/true);  // nothing more is asked of a device that refuses writes
    s.conn.Take(memory);
    s.memoryOnly = true;
    Log::Error("PlayerPrefs: cannot write " + s.path.string() + " (" + why +
               "); changes are kept in memory and saved as soon as the file can be written again");
    SaveStatus::Report(s.path.string(), cause, why);
}

// Opens the store in `file`, recovering from damage so that the game always gets a working
// store. A non-empty `knownDamage` says the open store was found damaged while in use.
void OpenStore(Store& s, const fs::path& file, std::string knownDamage = {}) {
    s.conn.Close(/*keepLog=*/!knownDamage.empty());
    s.memoryOnly = false;
    s.unsaved.clear();
    s.path = file;
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

    const fs::path wal = WithSuffix(file, "-wal");
    const fs::path shm = WithSuffix(file, "-shm");
    // Only the log is set aside: the "-shm" index holds no data of its own, and SQLite
    // rebuilds it when the first connection opens the store.
    fs::path walAside;
    auto setLogAside = [&](const std::string& why) {
        if (Exists(wal)) Files::MoveAside(wal, "PlayerPrefs: " + why, &walAside);
    };

    if (knownDamage.empty()) {
        if (LogHeaderDamaged(wal)) setLogAside("not a write-ahead log; the store opens without it");
        const Attempt a = OpenConnection(file, s.conn);
        if (a.rc == SQLITE_OK) return;
        // A file or folder that cannot be written is the device's doing, not damage: the
        // player's data is read as it is and nothing is moved.
        const bool unwritable = (a.rc & 0xff) == SQLITE_READONLY;
        if (IsTransient(a.rc) || unwritable || (!a.damaged && !FolderUsable(file))) {
            return UseMemory(s, a.why, CauseOf(a.rc, a.osError));
        }
        knownDamage = a.why;
    }

    // The damage may be in the log alone (pages that pass the log's checksums but do not fit
    // the database). The database without its log still holds everything up to the last
    // checkpoint, which is far better for the player than an empty store, so try that first.
    if (walAside.empty() && SizeOf(wal) > 0) {
        setLogAside("the store is damaged (" + knownDamage + "); trying it without its write-ahead log");
        if (OpenConnection(file, s.conn).rc == SQLITE_OK) {
            Log::Warning("PlayerPrefs: opened " + file.string() +
                         " without its damaged write-ahead log; changes since its last checkpoint are in " +
                         walAside.string());
            return;
        }
    }

    // The database itself is damaged: keep it (with its log, under matching names so the pair
    // can be opened together later) and start an empty store.
    fs::path dbAside;
    if (Exists(file) && !Files::MoveAside(file, "PlayerPrefs: the store is damaged (" + knownDamage + ")", &dbAside)) {
        return UseMemory(s, knownDamage, SaveStatus::Cause::ReadOnly);
    }
    if (!dbAside.empty()) {
        for (auto [from, suffix] : {std::pair{walAside.empty() ? wal : walAside, "-wal"}, std::pair{shm, "-shm"}}) {
            if (Exists(from)) fs::rename(from, WithSuffix(dbAside, suffix), ec);
        }
    }
    const Attempt fresh = OpenConnection(file, s.conn);
    if (fresh.rc != SQLITE_OK) return UseMemory(s, fresh.why, CauseOf(fresh.rc, fresh.osError));
    Log::Warning("PlayerPrefs: started a fresh empty store in " + file.string());
}

fs::path DefaultFile() { return AppData::Folder() / "prefs.sqlite3"; }

void EnsureOpen(Store& s) {
    if (s.conn.db || s.memoryOnly) return;
    OpenStore(s, s.chosen ? s.path : DefaultFile());
}

int BindText(sqlite3_stmt* st, int index, std::string_view text) {
    if (text.size() > static_cast<std::size_t>(INT_MAX)) return SQLITE_TOOBIG;
    // Static: the statement is reset before the text goes out of scope.
    return sqlite3_bind_text(st, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// Why a statement failed in the end.
struct Failure {
    int rc = SQLITE_OK;
    int osError = 0;
    std::string message;
};

// Runs one cached statement with `key` (if any) bound and `bind` adding the rest; `read`
// sees every result row. Damage found on the way is recovered from and the statement tried
// once more on the recovered store. False (logged, and described in `failure`) on failure.
template <class Bind, class Read>
bool Perform(Store& s, Op op, const std::string* key, std::string_view what, Bind&& bind, Read&& read,
             Failure* failure = nullptr) {
    for (int attempt = 0;; ++attempt) {
        EnsureOpen(s);
        sqlite3_stmt* st = s.conn.stmt[op];
        if (!st) return false;  // no store at all; already logged
        int rc = key ? BindText(st, 1, *key) : SQLITE_OK;
        if (rc == SQLITE_OK) rc = bind(st);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) read(st);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        const std::string message = rc == SQLITE_OK ? std::string() : OneLine(Message(s.conn.db, rc));
        const int osError = rc == SQLITE_OK ? 0 : sqlite3_system_errno(s.conn.db);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (rc == SQLITE_OK) return true;
        const std::string subject = key ? " \"" + OneLine(*key) + "\"" : std::string();
        if (attempt == 0 && IsDamage(rc) && !s.memoryOnly) {
            Log::Error("PlayerPrefs: the store turned out damaged while trying to " + std::string(what) + subject +
                       ": " + message);
            OpenStore(s, s.path, message);
            continue;
        }
        Log::Error("PlayerPrefs: could not " + std::string(what) + subject + ": " + message);
        if (failure) *failure = {rc, osError, message};
        return false;
    }
}

constexpr auto kNoBind = [](sqlite3_stmt*) { return SQLITE_OK; };
constexpr auto kNoRead = [](sqlite3_stmt*) {};

// One stored row as read back.
struct Found {
    int type = kNone;
    int storage = SQLITE_NULL;  // the value's SQLite storage class
    sqlite3_int64 integer = 0;
    double real = 0;
    std::string text;
};

// The row for `key`; type kNone when the key is missing or the read failed.
Found Lookup(Store& s, const std::string& key, bool wantText) {
    Found found;
    Perform(s, kGet, &key, "read", kNoBind, [&](sqlite3_stmt* st) {
        found = Found{};
        found.type = sqlite3_column_int(st, 0);
        found.storage = sqlite3_column_type(st, 1);
        if (found.storage == SQLITE_INTEGER) found.integer = sqlite3_column_int64(st, 1);
        if (found.storage == SQLITE_FLOAT) found.real = sqlite3_column_double(st, 1);
        if (wantText && (found.storage == SQLITE_TEXT || found.storage == SQLITE_BLOB)) {
            const void* bytes = sqlite3_column_blob(st, 1);
            const int size = sqlite3_column_bytes(st, 1);
            if (bytes && size > 0) found.text.assign(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
        }
    });
    return found;
}

// A row whose value does not fit its recorded type can only come from outside the game.
void Unreadable(const std::string& key) {
    Log::Warning("PlayerPrefs: the stored value of \"" + OneLine(key) + "\" is unreadable; answering the default");
}

// Binds what a change needs after its key.
int BindChange(sqlite3_stmt* st, const Change& c) {
    if (c.op != kSet) return SQLITE_OK;
    const int rc = sqlite3_bind_int(st, 2, c.type);
    if (rc != SQLITE_OK) return rc;
    switch (c.type) {
        case kInt: return sqlite3_bind_int64(st, 3, c.integer);
        // SQLite stores a NaN as NULL; a float row with a NULL value reads back as NaN.
        case kFloat: return sqlite3_bind_double(st, 3, c.real);
        default: return BindText(st, 3, c.text);
    }
}

const char* WhatOf(const Change& c) {
    switch (c.op) {
        case kDelete: return "delete";
        case kDeleteAll: return "delete every key";
        default: return "store";
    }
}

bool Apply(Store& s, const Change& c, Failure* failure) {
    return Perform(s, c.op, c.op == kDeleteAll ? nullptr : &c.key, WhatOf(c),
                   [&c](sqlite3_stmt* st) { return BindChange(st, c); }, kNoRead, failure);
}

// Writes the changes kept in memory to the file, all or none, once it can take them; from
// then on the store is the file again.
bool TryWriteBack(Store& s) {
    if (!s.memoryOnly || s.path.empty()) return false;
    std::error_code ec;
    if (s.path.has_parent_path() && !fs::is_directory(s.path.parent_path(), ec)) return false;
    if (LogHeaderDamaged(WithSuffix(s.path, "-wal"))) return false;  // left for a full open to set aside
    Connection file;
    if (OpenConnection(s.path, file).rc != SQLITE_OK) return false;
    bool ok = Exec(file.db, "BEGIN IMMEDIATE").ok();
    for (std::size_t i = 0; ok && i < s.unsaved.size(); ++i) {
        const Change& c = s.unsaved[i];
        sqlite3_stmt* st = file.stmt[c.op];
        int rc = c.op == kDeleteAll ? SQLITE_OK : BindText(st, 1, c.key);
        if (rc == SQLITE_OK) rc = BindChange(st, c);
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        ok = rc == SQLITE_DONE;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
    ok = ok && Exec(file.db, "COMMIT").ok();
    if (!ok) {
        Exec(file.db, "ROLLBACK");
        file.Close(/*keepLog=*/true);
        return false;
    }
    const std::size_t saved = s.unsaved.size();
    s.conn.Take(file);
    s.memoryOnly = false;
    s.unsaved.clear();
    Log::Warning("PlayerPrefs: " + s.path.string() + " can be written again; saved the " + std::to_string(saved) +
                 " changes kept in memory");
    SaveStatus::Clear(s.path.string());
    return true;
}

// Every change goes through here: to the file while it takes them, else to the store in
// memory and the list waiting for the file, which is tried again each time.
void Commit(Change c) {
    Store& s = TheStore();
    const std::string key = c.key;
    {
        std::lock_guard lock(s.mutex);
        EnsureOpen(s);
        Failure failure;
        bool ok = Apply(s, c, &failure);
        if (!ok && !s.memoryOnly && s.conn.db && !IsDamage(failure.rc)) {
            MoveToMemory(s, failure.message, CauseOf(failure.rc, failure.osError));
            ok = s.memoryOnly && Apply(s, c, nullptr);
        }
        if (ok && s.txDepth > 0) s.txChanges.push_back(c);
        if (s.memoryOnly) {
            if (ok) s.unsaved.push_back(std::move(c));
            // A transaction reaches the file whole, when it ends.
            if (s.txDepth == 0) TryWriteBack(s);
        }
    }
    if (PlayerPrefs::AfterWrite) PlayerPrefs::AfterWrite(key);
}

// Ends the open transaction: stores its changes (`keep`) or undoes them.
void EndTransaction(Store& s, bool keep) {
    std::lock_guard lock(s.mutex);
    if (--s.txDepth > 0) return;
    std::vector<Change> changes = std::move(s.txChanges);
    s.txChanges.clear();
    sqlite3* began = std::exchange(s.txDb, nullptr);
    if (began && began == s.conn.db) {
        Result r = Exec(began, keep ? "COMMIT" : "ROLLBACK");
        if (!r.ok() && keep) {
            const int osError = sqlite3_system_errno(began);
            Exec(began, "ROLLBACK");
            if (IsDamage(r.rc)) {
                Log::Error("PlayerPrefs: could not store " + std::to_string(changes.size()) +
                           " changes together, none of them is kept: " + OneLine(r.message));
            } else {
                // The file refused them (a full disk): they go on in memory, whole, and reach
                // the file together once it can take them.
                MoveToMemory(s, OneLine(r.message), CauseOf(r.rc, osError));
                for (const Change& c : changes)
                    if (s.memoryOnly && Apply(s, c, nullptr)) s.unsaved.push_back(c);
            }
        }
        if (!keep && s.memoryOnly && s.unsaved.size() >= s.txUnsavedStart) s.unsaved.resize(s.txUnsavedStart);
    } else if (began && s.memoryOnly) {
        // The file refused a write half-way and the store moved to memory, taking the earlier
        // changes with it: they wait for the file with the rest, so the transaction stays whole.
        if (keep) {
            s.unsaved = std::move(changes);
        } else {
            Log::Error("PlayerPrefs: a transaction failed after the store moved to memory; its changes stay");
        }
    } else if (!keep && !changes.empty()) {
        Log::Error("PlayerPrefs: a transaction without a database transaction could not be undone");
    }
    if (s.memoryOnly) TryWriteBack(s);
}

Change Set(const std::string& key, int type) {
    Change c;
    c.op = kSet;
    c.key = key;
    c.type = type;
    return c;
}

}  // namespace

void PlayerPrefs::SetInt(const std::string& key, int value) {
    Change c = Set(key, kInt);
    c.integer = value;
    Commit(std::move(c));
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    const Found f = Lookup(s, key, false);
    if (f.type != kInt) return defaultValue;
    if (f.storage != SQLITE_INTEGER || f.integer < INT_MIN || f.integer > INT_MAX) {
        Unreadable(key);
        return defaultValue;
    }
    return static_cast<int>(f.integer);
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Change c = Set(key, kFloat);
    c.real = static_cast<double>(value);
    Commit(std::move(c));
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    const Found f = Lookup(s, key, false);
    if (f.type != kFloat) return defaultValue;
    if (f.storage == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    if (f.storage != SQLITE_FLOAT || (std::isfinite(f.real) && std::fabs(f.real) > FLT_MAX)) {
        Unreadable(key);
        return defaultValue;
    }
    return static_cast<float>(f.real);
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Change c = Set(key, kString);
    c.text = value;
    Commit(std::move(c));
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    Found f = Lookup(s, key, true);
    if (f.type != kString) return defaultValue;
    if (f.storage != SQLITE_TEXT && f.storage != SQLITE_BLOB) {
        Unreadable(key);
        return defaultValue;
    }
    return std::move(f.text);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    bool found = false;
    Perform(s, kHas, &key, "look up", kNoBind, [&](sqlite3_stmt*) { found = true; });
    return found;
}

PlayerPrefs::Kind PlayerPrefs::KindOf(const std::string& key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    switch (Lookup(s, key, false).type) {
        case kInt: return Kind::Int;
        case kFloat: return Kind::Float;
        case kString: return Kind::String;
        default: return Kind::Missing;
    }
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    Change c;
    c.op = kDelete;
    c.key = key;
    Commit(std::move(c));
}

void PlayerPrefs::DeleteAll() {
    Change c;
    c.op = kDeleteAll;
    Commit(std::move(c));
}

void PlayerPrefs::Transaction(const std::function<void()>& writes) {
    Store& s = TheStore();
    {
        std::lock_guard lock(s.mutex);
        if (s.txDepth++ == 0) {
            EnsureOpen(s);
            s.txUnsavedStart = s.unsaved.size();
            s.txChanges.clear();
            s.txDb = nullptr;
            if (s.conn.db) {
                const Result r = Exec(s.conn.db, "BEGIN IMMEDIATE");
                if (r.ok()) s.txDb = s.conn.db;
                else Log::Error("PlayerPrefs: could not begin a transaction: " + OneLine(r.message));
            }
        }
    }
    try {
        writes();
    } catch (...) {
        EndTransaction(s, false);
        throw;
    }
    EndTransaction(s, true);
}

bool PlayerPrefs::Save() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return !s.memoryOnly || TryWriteBack(s);
}

bool PlayerPrefs::Saving() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return !s.memoryOnly;
}

std::size_t PlayerPrefs::UnsavedChanges() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.unsaved.size();
}

namespace {

// Before the store is closed or another opened: one last try to get this session's changes
// into the file, and a log line if even that fails.
void LastWriteBack(Store& s) {
    if (!s.memoryOnly || s.unsaved.empty() || TryWriteBack(s)) return;
    Log::Error("PlayerPrefs: " + std::to_string(s.unsaved.size()) + " changes of this session could not be saved to " +
               s.path.string());
}

}  // namespace

void PlayerPrefs::Open(const fs::path& file) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    LastWriteBack(s);
    if (s.memoryOnly) SaveStatus::Clear(s.path.string());
    std::error_code ec;
    fs::path absolute = fs::absolute(file, ec);
    s.chosen = true;
    OpenStore(s, ec ? file : absolute);
}

void PlayerPrefs::Close() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    LastWriteBack(s);
    if (s.memoryOnly) SaveStatus::Clear(s.path.string());
    s.conn.Close();
    s.chosen = false;
    s.memoryOnly = false;
    s.unsaved.clear();
    s.path.clear();
}

fs::path PlayerPrefs::Path() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    if (s.conn.db || s.memoryOnly || s.chosen) return s.path;
    return DefaultFile();
}

}  // namespace tl
