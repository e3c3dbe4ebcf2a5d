/*
 * Sends each message to the memory buffer, to stderr when verbose and to the log file when one is
 * open, all under one mutex so that lines from different threads don't mix. The buffer drops its
 * oldest lines by size while their numbers keep counting, and the file is rotated by size. The
 * helpers taking a LogState expect the caller to hold the mutex, which is not recursive.
 */
#include "platform/scene/Log.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <system_error>

namespace tl {
namespace {

// Line number n sits at lines[n - first], and bufferBytes is the sum of the kept lines' sizes.
// Code that changes lines must keep both true.
struct LogState {
    std::mutex mutex;
    bool verbose = false;
    Log::Limits limits;
    std::ofstream file;
    std::filesystem::path path;
    std::uintmax_t fileBytes = 0;  // in the current file
    std::deque<std::string> lines;
    std::size_t first = 0;  // the number of lines.front()
    std::size_t bufferBytes = 0;
};

LogState& State() {
    static LogState* state = new LogState();  // never destroyed: logging may happen during exit
    return *state;
}

// Tags are two characters long; the byte count in Write depends on it.
const char* LevelTag(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "W ";
        case LogLevel::Error: return "E ";
        default: return "I ";
    }
}

std::filesystem::path OlderFile(const std::filesystem::path& path) {
    std::filesystem::path older = path;
    // Appends to the name without a separator: "game.log" becomes "game.log.1".
    older += ".1";
    return older;
}

// Moves the full file to "<name>.1" and starts an empty one. When the folder will not let
// the file move, it is emptied instead: a log that cannot grow is better than a full disk.
void Rotate(LogState& s) {
    // Closed before the rename, because some platforms refuse to move an open file.
    s.file.close();
    std::error_code ec;
    std::filesystem::rename(s.path, OlderFile(s.path), ec);
    s.file.open(s.path, ec ? std::ios::trunc | std::ios::out : std::ios::app);
    s.fileBytes = 0;
}

void Forget(LogState& s) {
    // The newest line stays even when it alone exceeds the limit. With a limit of 10 and lines of
    // 6, 5 and 4 bytes, the first goes, leaving 9 bytes and first one higher.
    while (s.bufferBytes > s.limits.bufferBytes && s.lines.size() > 1) {
        s.bufferBytes -= s.lines.front().size();
        s.lines.pop_front();
        ++s.first;
    }
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.lines.emplace_back(message);
    s.bufferBytes += message.size();
    Forget(s);
    if (s.verbose) {
        std::cerr << LevelTag(level) << message << '\n';
    }
    if (s.file.is_open()) {
        const std::uintmax_t bytes = message.size() + 3;  // the tag and the line break
        // Rotation comes before the write, so a line is never split between files. With a cap of
        // 100 and 95 bytes used, a 10-character message needs 13, so it opens the new file. An
        // empty file is not rotated, even for a message larger than the cap.
        if (s.fileBytes > 0 && s.fileBytes + bytes > s.limits.fileBytes) Rotate(s);
        s.file << LevelTag(level) << message << '\n';
        // Flushed per line so that the last messages survive a crash of the process.
        s.file.flush();
        s.fileBytes += bytes;
    }
}

void Log::SetVerbose(bool verbose) {
    std::lock_guard lock(State().mutex);
    State().verbose = verbose;
}

bool Log::Verbose() {
    std::lock_guard lock(State().mutex);
    return State().verbose;
}

void Log::SetFile(const std::filesystem::path& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    s.path = path;
    s.fileBytes = 0;
    if (path.empty()) return;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // A missing file reports an error and counts as empty; an existing one counts towards the cap.
    s.fileBytes = ec ? 0 : size;
    s.file.open(path, std::ios::app);
    if (s.file.is_open() && s.fileBytes >= s.limits.fileBytes) Rotate(s);
}

void Log::SetLimits(const Limits& limits) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.limits = limits;
    // A lower buffer limit applies at once; a lower file limit waits for the next write.
    Forget(s);
}

Log::Limits Log::GetLimits() {
    std::lock_guard lock(State().mutex);
    return State().limits;
}

std::vector<std::string> Log::Lines(std::size_t since, std::size_t* next) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    const std::size_t end = s.first + s.lines.size();
    if (next) *next = end;
    if (since >= end) return {};
    // With first 5 and three lines kept, end is 8: since 6 returns the last two, since 2 all
    // three, and since 8 none.
    const std::size_t from = since < s.first ? 0 : since - s.first;
    return {s.lines.begin() + static_cast<std::ptrdiff_t>(from), s.lines.end()};
}

std::size_t Log::LineCount() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.first + s.lines.size();
}

std::size_t Log::FirstKept() {
    std::lock_guard lock(State().mutex);
    return State().first;
}

bool Log::Contains(std::string_view substring, std::size_t since) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    for (std::size_t i = since < s.first ? 0 : since - s.first; i < s.lines.size(); ++i) {
        if (s.lines[i].find(substring) != std::string::npos) return true;
    }
    return false;
}

void Log::ClearBuffer() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
    // Numbering restarts at 0, so "since" values taken earlier no longer apply.
    s.first = 0;
    s.bufferBytes = 0;
}

void Log::Append(std::string& out, float f) { out.append(FormatFloat(f)); }
void Log::Append(std::string& out, double d) { out.append(FormatFloat(d)); }

std::string FormatFloat(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // Floats are stored as 32-bit values in most of the game; print those without noise.
    float as_float = static_cast<float>(value);
    std::to_chars_result r;
    // A float 0.1 widened to double would print as 0.10000000149011612; going back through float
    // gives "0.1". Doubles that a float can't hold exactly keep their full precision.
    if (static_cast<double>(as_float) == value) {
        r = std::to_chars(buf, buf + sizeof buf, as_float);
    } else {
        r = std::to_chars(buf, buf + sizeof buf, value);
    }
    return std::string(buf, r.ptr);
}

}  // namespace tl
