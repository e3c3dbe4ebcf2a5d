#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/EnumNames.h"

namespace tl {

enum class LogLevel { Info, Warning, Error };

// The engine log: one line per event. Three sinks: stderr (when verbose), a file in the
// data folder, and an in-memory buffer that tests and the automation driver read.
//
// Neither the file nor the buffer grows without bound: the file is moved to "<name>.1"
// (replacing the one before) once it reaches its cap, and the buffer forgets its oldest lines
// beyond its own. Line numbers keep counting, so a reader's "since" stays meaningful.
class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Messages are built from pieces printed the way players' logs always showed them:
    // booleans as True/False, enumerations by name.
    template <class... Parts>
    static void Line(const Parts&... parts) { Info(Concat(parts...)); }
    template <class... Parts>
    static void WarningLine(const Parts&... parts) { Warning(Concat(parts...)); }
    template <class... Parts>
    static void ErrorLine(const Parts&... parts) { Error(Concat(parts...)); }

    template <class... Parts>
    static std::string Concat(const Parts&... parts) {
        std::string out;
        (Append(out, parts), ...);
        return out;
    }

    static void SetVerbose(bool verbose);
    static bool Verbose();
    // Opens (appending) the log file; an empty path closes it.
    static void SetFile(const std::filesystem::path& path);

    struct Limits {
        // Text kept in the in-memory buffer. A session logs a few hundred lines a level, so
        // this holds hours of play while bounding what a runaway loop can cost.
        std::size_t bufferBytes = 8u << 20;
        // Size at which the log file is moved aside and a fresh one started.
        std::uintmax_t fileBytes = 2u << 20;
    };
    static void SetLimits(const Limits& limits);
    static Limits GetLimits();

    // The in-memory buffer: the lines written in this process, without their level, numbered
    // from 0. Lines the buffer has forgotten are skipped; `next`, when given, receives the
    // number the next line will get.
    static std::vector<std::string> Lines(std::size_t since = 0, std::size_t* next = nullptr);
    // How many lines were ever written (since the last ClearBuffer).
    static std::size_t LineCount();
    // The number of the oldest line still in the buffer.
    static std::size_t FirstKept();
    static bool Contains(std::string_view substring, std::size_t since = 0);
    static void ClearBuffer();

    static void Append(std::string& out, std::string_view s) { out.append(s); }
    static void Append(std::string& out, const std::string& s) { out.append(s); }
    static void Append(std::string& out, const char* s) { out.append(s ? s : ""); }
    static void Append(std::string& out, char c) { out.push_back(c); }
    static void Append(std::string& out, bool b) { out.append(b ? "True" : "False"); }
    static void Append(std::string& out, float f);
    static void Append(std::string& out, double d);
    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
    static void Append(std::string& out, T v) { out.append(std::to_string(v)); }
    template <class E>
        requires std::is_enum_v<E>
    static void Append(std::string& out, E e) { out.append(EnumToString(e)); }
};

// How a float is printed in log lines and read-outs: shortest form that round-trips,
// whole numbers without a decimal point ("12", "0.5").
std::string FormatFloat(double value);

}  // namespace tl
