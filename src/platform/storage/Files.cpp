/*
 * Replaces, reads and renames whole files through POSIX calls. A write runs in a fixed order:
 * stale leftovers are removed, the bytes go to a new temporary file beside the target, that file
 * is flushed and closed, then renamed over the target, and last the folder is flushed. The write
 * and flush helpers return false with the reason in errno, so it must be read before another call
 * can change it. The only state kept between calls is the counter behind the temporary names.
 */
#include "platform/storage/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/scene/Log.h"
#include "platform/storage/SaveStatus.h"

namespace tl {
namespace {

namespace fs = std::filesystem;

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// A bare file name has an empty parent path, which cannot be opened or listed, so "." stands in
// for it.
fs::path FolderOf(const fs::path& path) {
    fs::path folder = path.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// Temporary files are named after their target and the writing process, so that one left
// behind by a killed writer can be recognised and removed later without touching the
// temporary file of a writer that is still running.
std::string TempPrefix(const fs::path& path) { return path.filename().string() + ".tmp-"; }

// The name stays in the target's folder because rename() cannot cross file systems. In process
// 4321 the third call, for "a.txt", gives "a.txt.tmp-4321-2"; the atomic counter keeps threads
// from sharing a name.
fs::path TempName(const fs::path& path) {
    static std::atomic<unsigned> counter{0};
    return FolderOf(path) / (TempPrefix(path) + std::to_string(::getpid()) + "-" +
                             std::to_string(counter.fetch_add(1)));
}

// Signal 0 delivers nothing and only tests whether the process exists. ESRCH alone means it is
// gone; EPERM, for instance, means it runs under another user.
bool ProcessAlive(long pid) {
    if (pid <= 0) return true;  // not ours to judge: leave the file alone
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

// Removes temporary files of `path` whose writer process no longer exists.
void RemoveStaleTemps(const fs::path& path) {
    const std::string prefix = TempPrefix(path);
    std::error_code ec;
    for (fs::directory_iterator it(FolderOf(path), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        long pid = 0;
        const char* first = name.data() + prefix.size();
        const char* last = name.data() + name.size();
        // For "a.txt.tmp-4321-2" parsing stops at the dash after 4321. A name without digits, with
        // a number too big for long, or with no dash after it is skipped, as its writer cannot be
        // told.
        auto [ptr, err] = std::from_chars(first, last, pid);
        if (err != std::errc() || ptr == first || ptr == last || *ptr != '-') continue;
        if (pid == ::getpid() || ProcessAlive(pid)) continue;
        std::error_code rm;
        fs::remove(it->path(), rm);
    }
}

// write() may take only part of the bytes: if 4 of 10 are accepted, the next round starts at
// offset 4 with 6 left. Empty input succeeds without a call.
bool WriteFully(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    // close() may overwrite errno, which the caller logs as the reason for the failed flush.
    int saved = errno;
    ::close(fd);
    errno = saved;
    return rc == 0;
}

}  // namespace

bool Files::WriteAtomically(const fs::path& path, std::string_view bytes) {
    RemoveStaleTemps(path);

    // A replaced file keeps its permissions; a new one gets the usual ones.
    mode_t mode = 0644;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;

    const fs::path temp = TempName(path);
    // The error number is passed in before unlink() can change errno. When creation failed there
    // is no temporary file of this call to remove, hence the flag.
    auto fail = [&](const char* step, int err, bool removeTemp) {
        if (removeTemp) ::unlink(temp.c_str());
        const std::string why = std::string(step) + ": " + ErrnoText(err);
        Log::Error("Could not write " + path.string() + " (" + why + "); the previous file is unchanged");
        SaveStatus::Report(path.string(), SaveStatus::FromErrno(err), why);
        return false;
    };

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) return fail("create temporary file", errno, false);
    if (!WriteFully(fd, bytes)) {
        int err = errno;
        ::close(fd);
        return fail("write", err, true);
    }
    // The flush must come before the rename; otherwise a power cut could leave the new name
    // pointing at incomplete content.
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        int err = errno;
        ::close(fd);
        return fail("flush", err, true);
    }
    if (::close(fd) != 0) return fail("close", errno, true);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename", errno, true);
    SaveStatus::Clear(path.string());

    // Without this the rename itself could be forgotten by a power cut. The new content is
    // already in place, so a folder that cannot be flushed is only worth a warning.
    if (!SyncFolder(FolderOf(path))) {
        Log::Warning("Wrote " + path.string() + " but could not flush its folder: " + ErrnoText(errno));
    }
    return true;
}

std::optional<std::string> Files::ReadAll(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return std::nullopt;
    if (fs::is_directory(path, ec)) {
        Log::Error("Could not read " + path.string() + ": it is a folder");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Could not read " + path.string() + ": " + ErrnoText(errno));
        return std::nullopt;
    }
    std::ostringstream out;
    // An empty file inserts nothing and sets the fail bit on `out`, not `in`, so the result is an
    // empty string rather than nullopt.
    out << in.rdbuf();
    if (in.bad()) {
        Log::Error("Could not read " + path.string() + ": read error");
        return std::nullopt;
    }
    return std::move(out).str();
}

fs::path Files::AsideName(const fs::path& path) {
    const std::string base = path.string() + ".damaged-" + std::to_string(std::time(nullptr));
    fs::path candidate = base;
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link also counts as a taken name.
    for (int n = 1; fs::exists(fs::symlink_status(candidate, ec)); ++n) {
        candidate = base + "-" + std::to_string(n);
    }
    return candidate;
}

bool Files::MoveAside(const fs::path& path, std::string_view why, fs::path* movedTo) {
    const fs::path target = AsideName(path);
    if (::rename(path.c_str(), target.c_str()) != 0) {
        Log::Error("Could not move damaged file " + path.string() + " aside (" + std::string(why) +
                   "): " + ErrnoText(errno));
        return false;
    }
    SyncFolder(FolderOf(path));
    Log::Warning("Moved damaged file " + path.string() + " aside to " + target.string() + ": " +
                 std::string(why));
    if (movedTo) *movedTo = target;
    return true;
}

}  // namespace tl
