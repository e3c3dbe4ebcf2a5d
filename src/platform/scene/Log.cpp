#include "platform/scene/Log.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace tl {
namespace {

struct LogState {
    std::mutex mutex;
    bool verbose = false;
    std::ofstream file;
    std::vector<std::string> lines;
};

LogState& State() {
    static LogState* state = new LogState();  // never destroyed: logging may happen during exit
    return *state;
}

const char* LevelTag(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "W ";
        case LogLevel::Error: return "E ";
        default: return "I ";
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
    if (s.verbose) {
        std::cerr << LevelTag(level) << message << '\n';
    }
    if (s.file.is_open()) {
        s.file << LevelTag(level) << message << '\n';
        s.file.flush();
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
    if (!path.empty()) s.file.open(path, std::ios::app);
}

std::vector<std::string> Log::Lines(std::size_t since) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (since >= s.lines.size()) return {};
    return {s.lines.begin() + static_cast<std::ptrdiff_t>(since), s.lines.end()};
}

std::size_t Log::LineCount() {
    std::lock_guard lock(State().mutex);
    return State().lines.size();
}

bool Log::Contains(std::string_view substring, std::size_t since) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    for (std::size_t i = since; i < s.lines.size(); ++i) {
        if (s.lines[i].find(substring) != std::string::npos) return true;
    }
    return false;
}

void Log::ClearBuffer() {
    std::lock_guard lock(State().mutex);
    State().lines.clear();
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
    if (static_cast<double>(as_float) == value) {
        r = std::to_chars(buf, buf + sizeof buf, as_float);
    } else {
        r = std::to_chars(buf, buf + sizeof buf, value);
    }
    return std::string(buf, r.ptr);
}

}  // namespace tl
