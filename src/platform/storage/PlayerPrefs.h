#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/scene/EnumNames.h"

namespace tl {

// The key-value preference store: ints, floats and strings by key, where the player's
// progress lives. Backed by an SQLite database (by default "prefs.sqlite3" in the app data
// folder), opened on first use.
//
// Every write is on disk when the call returns, so a process killed the next instant (or a
// phone whose battery dies) keeps it. A key holds one value of one type: writing it with
// another type replaces it, and reading it as another type answers the default. Failures
// never reach the caller: a damaged file is set aside and replaced by an empty store, a
// failed read answers the default, a file that cannot be written is read into memory (and
// reported to SaveStatus), and each leaves a line in the engine log.
//
// Meant for the main thread; calls from other threads are serialised and safe.
class PlayerPrefs {
public:
    enum class Kind { Missing, Int, Float, String };

    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");

    static bool HasKey(const std::string& key);
    // The type the key was last written with, or Missing.
    static Kind KindOf(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Every write is already durable while the file can be written. When it cannot (a
    // read-only folder, a full disk), the store is a copy in memory of what the file held, so
    // the player still sees their progress, and changes wait there: every write, and every
    // Save, tries to write them to the file again. True when nothing is waiting.
    static bool Save();
    // False while changes can only be kept in memory.
    static bool Saving();
    // Changes of this session kept in memory, waiting for the file.
    static std::size_t UnsavedChanges();

    // Runs `writes` and stores every change it makes together: all of them or none. A process
    // killed before the call returns keeps none of them; an exception thrown by `writes`
    // undoes them and goes on to the caller. Reads inside see the changes made so far. A
    // transaction begun inside another joins it. For the game thread.
    static void Transaction(const std::function<void()>& writes);
    // Called after each change is made, with its key (inside a transaction, before the
    // transaction is stored): tests use it to stop a run between two writes.
    static inline std::function<void(const std::string& key)> AfterWrite;

    // Uses the store in `file` from now on (creating it and its folder if needed); the
    // previous store is closed.
    static void Open(const std::filesystem::path& file);
    // Closes the store; the next call opens the default file again.
    static void Close();
    // The store's file: the one open, else the one the next call will open.
    static std::filesystem::path Path();
};

}  // namespace tl

TL_ENUM_NAMES(tl::PlayerPrefs::Kind, {tl::PlayerPrefs::Kind::Missing, "Missing"},
              {tl::PlayerPrefs::Kind::Int, "Int"}, {tl::PlayerPrefs::Kind::Float, "Float"},
              {tl::PlayerPrefs::Kind::String, "String"})
