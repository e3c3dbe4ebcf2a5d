#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tl {

// Small file helpers for data the player must not lose: whole-file reads, crash-safe
// replacement, and setting a damaged file aside instead of deleting it.
class Files {
public:
    // Replaces the file at `path` with `bytes` so that, whatever happens (the process
    // killed, the power cut), the file afterwards holds either the old or the new content,
    // never a mix: the bytes go to a temporary file in the same folder, are flushed to the
    // device, renamed over the target, and the folder entry is flushed too.
    // On failure: false, a log line, and the old file untouched.
    static bool WriteAtomically(const std::filesystem::path& path, std::string_view bytes);

    // The whole file; nothing when it does not exist or cannot be read (the latter logged).
    static std::optional<std::string> ReadAll(const std::filesystem::path& path);

    // Renames a damaged file to `path` + ".damaged-<unix time>" (with "-1", "-2", ... when
    // that name is taken) and logs `why`. The file is kept so that nothing is ever thrown
    // away; the caller starts afresh. `movedTo`, when given, receives the new name.
    // False (logged) when the file could not be renamed.
    static bool MoveAside(const std::filesystem::path& path, std::string_view why,
                          std::filesystem::path* movedTo = nullptr);

    // The name MoveAside would choose for `path` right now.
    static std::filesystem::path AsideName(const std::filesystem::path& path);
};

}  // namespace tl
