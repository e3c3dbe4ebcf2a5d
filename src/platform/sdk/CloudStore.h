#pragma once

#include <functional>
#include <string>

namespace tl {

// What a read of a saved game in the cloud came back with.
struct CloudRead {
    enum class Status {
        Found,    // the saved game's bytes (possibly empty) and their version
        Missing,  // no such saved game yet
        Failed,   // no answer, or not one to trust; `problem` says which
    };
    Status status = Status::Failed;
    std::string data;
    // The version the store gave the bytes; a write naming it replaces exactly these bytes.
    std::string etag;
    std::string problem;
};

// What a write came back with.
struct CloudWrite {
    enum class Status {
        Written,
        Conflict,  // someone else wrote since the version the write named
        Failed,
    };
    Status status = Status::Failed;
    std::string etag;  // the new version, when the store gave one
    std::string problem;
};

// A store of saved games by name, as a cloud-save service keeps them. Writes are conditional,
// so that two devices never silently overwrite each other: a write names the version it read
// and fails with Conflict when the stored bytes have changed since.
class CloudStore {
public:
    using ReadDone = std::function<void(const CloudRead&)>;
    using WriteDone = std::function<void(const CloudWrite&)>;

    virtual ~CloudStore() = default;

    // Answers once, on the game thread, in a later frame.
    virtual void Read(const std::string& name, ReadDone done) = 0;
    // Replaces the saved game when its version is still `etag`; with an empty `etag`, writes
    // only when there is no saved game of that name yet. Answers as Read does.
    virtual void Write(const std::string& name, const std::string& data, const std::string& etag, WriteDone done) = 0;
    // Where the saved games are, for the log (never credentials).
    virtual std::string Describe() const = 0;
};

}  // namespace tl
