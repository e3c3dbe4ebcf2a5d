/*
 * Keeps one process-wide list of files that cannot be written, with at most one entry per file,
 * behind a single mutex so that any thread may report. Each real change to the list raises a
 * revision number, and a notice compares that number with the one it last saw before asking for
 * the current problem.
 */
#include "platform/storage/SaveStatus.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <vector>

namespace tl {
namespace {

struct State {
    std::mutex mutex;
    std::vector<SaveStatus::Problem> problems;  // oldest first, one per file
    std::uint64_t revision = 0;
};

State& TheState() {
    static State* state = new State();  // never destroyed: stores report while the process ends
    return *state;
}

}  // namespace

void SaveStatus::Report(const std::string& file, Cause cause, const std::string& detail) {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    // A repeated identical report leaves the revision alone, so failing again and again causes no
    // redraw. A changed cause replaces the entry in place and keeps its position by age.
    auto it = std::find_if(s.problems.begin(), s.problems.end(), [&](const Problem& p) { return p.file == file; });
    if (it == s.problems.end()) {
        s.problems.push_back({file, cause, detail});
        ++s.revision;
    } else if (it->cause != cause || it->detail != detail) {
        *it = {file, cause, detail};
        ++s.revision;
    }
}

void SaveStatus::Clear(const std::string& file) {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    const auto before = s.problems.size();
    std::erase_if(s.problems, [&](const Problem& p) { return p.file == file; });
    // Clearing a file that was not reported changes nothing, so a store may call this after every
    // successful write.
    if (s.problems.size() != before) ++s.revision;
}

std::optional<SaveStatus::Problem> SaveStatus::Current() {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    if (s.problems.empty()) return std::nullopt;
    return s.problems.front();
}

std::uint64_t SaveStatus::Revision() {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.revision;
}

void SaveStatus::Reset() {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    // The count goes on rather than returning to 0, so a notice holding an older number still sees
    // a change.
    if (!s.problems.empty()) ++s.revision;
    s.problems.clear();
}

SaveStatus::Cause SaveStatus::FromErrno(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return Cause::Full;
        case EROFS:
        case EACCES:
        case EPERM:
            return Cause::ReadOnly;
        default:
            return Cause::Other;
    }
}

std::string SaveStatus::Describe(Cause cause) {
    switch (cause) {
        case Cause::ReadOnly: return "the data folder is read-only";
        case Cause::Full: return "the disk is full";
        default: return "the data folder cannot be written";
    }
}

}  // namespace tl
