/*
 * Puts a wrapper in front of SQLite's default file system and registers it as the new default. The
 * constructor copies the real sqlite3_vfs and swaps in forwarding callbacks; Open places a File
 * record ahead of the real file object, and the table from Methods unwraps that record on later
 * calls. The real file system, the folder and the full flag sit in one static State, so one
 * instance may live at a time. Create it before opening the database under test and destroy it
 * after that database is closed.
 */
#pragma once

// A disk that fills up on demand: an SQLite file system that passes everything to the real one
// but, while full, refuses every write to files under one folder with SQLITE_FULL, as a device
// without free space does. It is the default file system while it lives, so the preference
// store uses it without knowing.

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>

namespace storage_test {

class FullDiskVfs {
public:
    // The real file system has to be looked up before the wrapper is registered as default, or the
    // lookup would return the wrapper and its callbacks would call themselves.
    explicit FullDiskVfs(const std::filesystem::path& folder) {
        State& s = state();
        s.real = sqlite3_vfs_find(nullptr);
        s.folder = folder.string();
        s.full = false;
        vfs_ = *s.real;
        // SQLite allocates szOsFile bytes per file and hands them to xOpen, so the size covers
        // both the File record and the real object behind it. With a 24-byte File and a 120-byte
        // real object, 144 bytes are reserved.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + s.real->szOsFile;
        vfs_.zName = "trackline-test-full-disk";
        vfs_.pNext = nullptr;
        vfs_.pAppData = nullptr;
        vfs_.xOpen = Open;
        vfs_.xDelete = [](sqlite3_vfs*, const char* n, int d) { return real()->xDelete(real(), n, d); };
        vfs_.xAccess = [](sqlite3_vfs*, const char* n, int f, int* r) { return real()->xAccess(real(), n, f, r); };
        vfs_.xFullPathname = [](sqlite3_vfs*, const char* n, int size, char* out) {
            return real()->xFullPathname(real(), n, size, out);
        };
        vfs_.xRandomness = [](sqlite3_vfs*, int n, char* out) { return real()->xRandomness(real(), n, out); };
        vfs_.xSleep = [](sqlite3_vfs*, int us) { return real()->xSleep(real(), us); };
        vfs_.xCurrentTime = [](sqlite3_vfs*, double* t) { return real()->xCurrentTime(real(), t); };
        vfs_.xGetLastError = [](sqlite3_vfs*, int n, char* out) { return real()->xGetLastError(real(), n, out); };
        vfs_.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* t) { return real()->xCurrentTimeInt64(real(), t); };
        vfs_.xDlOpen = nullptr;
        vfs_.xDlError = nullptr;
        vfs_.xDlSym = nullptr;
        vfs_.xDlClose = nullptr;
        vfs_.xSetSystemCall = nullptr;
        vfs_.xGetSystemCall = nullptr;
        vfs_.xNextSystemCall = nullptr;
        sqlite3_vfs_register(&vfs_, 1);
    }
    // The member vfs_ dies with this object, so it leaves SQLite's list first. The second call
    // makes the real file system the default again.
    ~FullDiskVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(state().real, 1);
    }
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    // Takes effect on files already open, because Refuses reads the flag at each write; whether a
    // file is watched is settled when it is opened.
    void SetFull(bool full) { state().full = full; }

private:
    // Static because SQLite's callbacks are plain function pointers without a this. The atomic
    // flag can be flipped while another thread is writing.
    struct State {
        sqlite3_vfs* real = nullptr;
        std::string folder;
        std::atomic<bool> full{false};
    };
    static State& state() {
        static State s;
        return s;
    }
    static sqlite3_vfs* real() { return state().real; }

    // base must stay the first member: SQLite passes a sqlite3_file pointer, and the casts back to
    // File rely on both sharing one address.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        bool watched;
    };
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
    static bool Refuses(sqlite3_file* f) { return reinterpret_cast<File*>(f)->watched && state().full; }

    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        File* f = reinterpret_cast<File*>(file);
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        // Zeroed so that pMethods reads as null if the real xOpen fails before setting it.
        std::memset(f->real, 0, static_cast<std::size_t>(real()->szOsFile));
        // SQLite passes a null name for temporary files, so those are not watched. A log beside
        // the database shares the folder prefix and is refused with it.
        f->watched = name && std::strncmp(name, state().folder.c_str(), state().folder.size()) == 0;
        const int rc = real()->xOpen(real(), name, f->real, flags, outFlags);
        // SQLite calls xClose even after a failed xOpen if pMethods is set, so the wrapper mirrors
        // whether the real file has methods to close with.
        f->base.pMethods = f->real->pMethods ? &Methods() : nullptr;
        return rc;
    }

    static const sqlite3_io_methods& Methods() {
        static const sqlite3_io_methods m = [] {
            sqlite3_io_methods io{};
            // Version 3 announces the shared-memory calls that write-ahead logging uses, plus
            // xFetch and xUnfetch. Changes to the shared-memory index bypass xWrite and so are not
            // refused.
            io.iVersion = 3;
            io.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
            io.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) {
                return Real(f)->pMethods->xRead(Real(f), b, n, at);
            };
            // The refusal comes before the real call, so no part of the data reaches the file.
            io.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
                return Refuses(f) ? SQLITE_FULL : Real(f)->pMethods->xWrite(Real(f), b, n, at);
            };
            io.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
                return Refuses(f) ? SQLITE_FULL : Real(f)->pMethods->xTruncate(Real(f), size);
            };
            io.xSync = [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); };
            io.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); };
            io.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
            io.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
            io.xCheckReservedLock = [](sqlite3_file* f, int* r) { return Real(f)->pMethods->xCheckReservedLock(Real(f), r); };
            io.xFileControl = [](sqlite3_file* f, int op, void* arg) {
                return Real(f)->pMethods->xFileControl(Real(f), op, arg);
            };
            io.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
            io.xDeviceCharacteristics = [](sqlite3_file* f) {
                return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
            };
            io.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
                return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
            };
            io.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
                return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
            };
            io.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
            io.xShmUnmap = [](sqlite3_file* f, int del) { return Real(f)->pMethods->xShmUnmap(Real(f), del); };
            io.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
                return Real(f)->pMethods->xFetch(Real(f), at, n, out);
            };
            io.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
                return Real(f)->pMethods->xUnfetch(Real(f), at, p);
            };
            return io;
        }();
        return m;
    }

    sqlite3_vfs vfs_{};
};

}  // namespace storage_test
