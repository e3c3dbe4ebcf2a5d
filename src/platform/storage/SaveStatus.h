#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tl {

// Whether the player's data can be written right now. The stores report a file they cannot
// write (the preference store, the save record) and clear the report once a write of it
// succeeds again; the game shows a notice while anything is reported.
class SaveStatus {
public:
    enum class Cause { ReadOnly, Full, Other };
    struct Problem {
        std::string file;
        Cause cause = Cause::Other;
        std::string detail;  // for the log, not for the player
    };

    static void Report(const std::string& file, Cause cause, const std::string& detail);
    static void Clear(const std::string& file);
    // The oldest problem still reported.
    static std::optional<Problem> Current();
    // Changes whenever a problem is reported or cleared, so a notice can redraw only then.
    static std::uint64_t Revision();
    // Forgets every report (tests).
    static void Reset();

    // The cause an operating-system error number points to (ENOSPC: Full, EROFS: ReadOnly).
    static Cause FromErrno(int error);
    // A short sentence for the player: "the data folder is read-only".
    static std::string Describe(Cause cause);
};

}  // namespace tl
